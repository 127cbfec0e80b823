/*
 * Checks how resource names such as "Data/prop" become JSON files in the data folder and how
 * load() reports what it cannot read. The fixture points the process-wide data folder at a
 * temporary one, the tests put files there, and load() must return their bytes or an empty
 * optional with an error text. Error texts are compared in detail because they must name the file
 * or the path asked for. The last test looks at the real data tables and is skipped when they are
 * absent.
 */
#include "engine/platform/TextResources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "PlatformTestSupport.h"

using eng::TextResources;
using platform_test::TempDir;

namespace {

void writeFile(const std::string& path, const std::string& text) {
    // Parents are created first, because an ofstream does not make folders and
    // "levels/level3.json" needs one.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Points the data folder at a temporary one and puts the old one back afterwards.
class TextResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the change, so TearDown can give later tests the folder that was set.
        // TearDown runs before dir is destroyed, so the setting does not outlast the temporary
        // folder.
        saved = TextResources::dataDir();
        TextResources::setDataDir(dir.path());
    }
    void TearDown() override { TextResources::setDataDir(saved); }

    TempDir dir;
    std::string saved;
};

}  // namespace

TEST_F(TextResourcesTest, MapsResourcePathsToJsonFilesInTheDataFolder) {
    writeFile(dir.file("prop.json"), R"({"propList":[{"propName":"金刚经"}]})");
    writeFile(dir.file("levels/level3.json"), R"({"levelList":[]})");
    EXPECT_EQ(TextResources::load("Data/prop"), R"({"propList":[{"propName":"金刚经"}]})");
    EXPECT_EQ(TextResources::load("Data/levels/level3"), R"({"levelList":[]})");
    EXPECT_EQ(TextResources::fileFor("Data/levels/level3"), dir.file("levels/level3.json"));
}

TEST_F(TextResourcesTest, DropsAByteOrderMarkAndKeepsEverythingElse) {
    // The explicit length of 5 keeps the leading NUL byte, which would otherwise end the literal
    // at once. Together with the CR LF it shows that load() neither stops at a NUL nor translates
    // line ends.
    const std::string body = "{\"a\":\"\xE5\x8A\x9F\xE5\xBE\xB7\"}\r\n" + std::string("\0tail", 5);
    writeFile(dir.file("bom.json"), "\xEF\xBB\xBF" + body);
    EXPECT_EQ(TextResources::load("Data/bom"), body);
    writeFile(dir.file("empty.json"), "");
    EXPECT_EQ(TextResources::load("Data/empty"), "");
}

TEST_F(TextResourcesTest, AMissingFileIsAnErrorNamingTheFile) {
    std::string error;
    EXPECT_FALSE(TextResources::load("Data/prop", &error).has_value());
    EXPECT_EQ(error, "cannot read " + dir.file("prop.json") + ": No such file or directory");
    EXPECT_FALSE(TextResources::load("Data/prop").has_value()) << "the error is optional";
}

TEST_F(TextResourcesTest, AFolderInPlaceOfTheFileIsAnError) {
    // A folder can carry the file's name, and on Linux opening one for reading can succeed; it is
    // the read that fails. An existence check or a successful open would therefore not be enough.
    std::filesystem::create_directories(dir.file("title.json"));
    std::string error;
    EXPECT_FALSE(TextResources::load("Data/title", &error).has_value());
    EXPECT_EQ(error, "cannot read " + dir.file("title.json") + ": Is a directory");
}

TEST_F(TextResourcesTest, WhatIsNoFileOrTooLargeIsRefusedWithoutWaitingOrFillingMemory) {
    // Opening a FIFO that has no writer can block, and /dev/zero has no end, so a plain read would
    // hang or fill memory. The last two cases sit on either side of the limit: 4 << 20 is 4194304
    // bytes and still loads, while one byte more is refused. resize_file sets these sizes without
    // writing the content out.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;  // empty: it reads
    } cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "it is a FIFO, not a file"},
        {"zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is a character device, not a file"},
        {"huge", [](const std::string& p) { writeFile(p, ""); std::filesystem::resize_file(p, (4 << 20) + 1); },
         "it is larger than 4 MiB"},
        {"largest", [](const std::string& p) { writeFile(p, ""); std::filesystem::resize_file(p, 4 << 20); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file(std::string(c.name) + ".json");
        c.make(file);
        std::string error;
        const auto text = TextResources::load(std::string("Data/") + c.name, &error);
        if (*c.why) {
            EXPECT_FALSE(text.has_value());
            EXPECT_EQ(error, "cannot read " + file + ": " + c.why);
        } else {
            ASSERT_TRUE(text.has_value()) << error;
            EXPECT_EQ(text->size(), size_t(4 << 20));
        }
    }
}

TEST_F(TextResourcesTest, RefusesPathsThatLeaveTheDataFolder) {
    writeFile(dir.file("inside.json"), "{}");
    // This file really exists one level above the data folder, so a refusal of the ".." paths
    // cannot be mistaken for a missing file.
    writeFile(dir.path() + "/../outside-gongde-test.json", "{}");
    // Besides climbing out with "..", the list holds an absolute path hidden behind the prefix,
    // names that end in a slash, a "." segment, a backslash, and a prefix that is missing or in
    // the wrong case. "inside" exists as a file, so those spellings fail for their form alone.
    const char* refused[] = {
        "Data/../outside-gongde-test", "Data/levels/../../outside-gongde-test", "Data//etc/passwd", "Data/",
        "Data/levels/",  "Data/./inside", "Data/..", "/etc/passwd", "data/inside", "inside", "", "Data\\inside",
    };
    for (const char* path : refused) {
        std::string error;
        EXPECT_FALSE(TextResources::load(path, &error).has_value()) << path;
        EXPECT_NE(error.find(std::string("\"") + path + "\""), std::string::npos) << error;
    }
    // It lies beside the temporary folder, not in it, so TempDir would not remove it.
    std::filesystem::remove(dir.path() + "/../outside-gongde-test.json");
    EXPECT_TRUE(TextResources::load("Data/inside").has_value());
}

TEST_F(TextResourcesTest, DataDirIsNormalised) {
    TextResources::setDataDir(dir.path() + "//");
    EXPECT_EQ(TextResources::dataDir(), dir.path());
    TextResources::setDataDir("");
    EXPECT_EQ(TextResources::dataDir(), ".");
}

TEST(TextResourcesShipped, TheGamesDataFolderHasTheTables) {
    const std::string data = std::string(GONGDE_SOURCE_DIR) + "/data";
    if (!std::filesystem::exists(data + "/prop.json")) GTEST_SKIP() << "the data tables are not in place yet";
    const std::string saved = TextResources::dataDir();
    TextResources::setDataDir(data);
    std::string error;
    const auto text = TextResources::load("Data/prop", &error);
    // Restored before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the folder changed.
    TextResources::setDataDir(saved);
    ASSERT_TRUE(text.has_value()) << error;
    EXPECT_NE(text->find("propList"), std::string::npos);
}
