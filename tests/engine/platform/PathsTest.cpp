/*
 * Checks where the game keeps its user data, how folders are made and how a parent path is cut
 * from a file path. The location depends on environment variables, so those cases swap them
 * through a scope object that puts the old values back. The folder cases work on the real file
 * system inside a temporary folder.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "PlatformTestSupport.h"
#include "engine/platform/KeyValueStore.h"

using eng::Paths;

namespace {
// Sets or unsets one environment variable for a scope and restores it at the end; a null value
// means unset. Only the name's pointer is kept, so the name must outlive the object, as a string
// literal does.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};
}  // namespace

TEST(Paths, UserDataDirFollowsXdgThenHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/home/player", "/xdg/data/gongde"},
        {nullptr, "/home/player", "/home/player/.local/share/gongde"},
        {"", "/home/player", "/home/player/.local/share/gongde"},
        {"relative/data", "/home/player", "/home/player/.local/share/gongde"},
    };
    for (const auto& c : cases) {
        EnvScope xdg("XDG_DATA_HOME", c.xdg);
        EnvScope home("HOME", c.home);
        EXPECT_EQ(Paths::userDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(eng::KeyValueStore::defaultSavePath(), std::string(c.expected) + "/save.sqlite");
    }
}

TEST(Paths, EnsureDirectoryMakesMissingParents) {
    platform_test::TempDir dir;
    const std::string deep = dir.file("a/b/c");
    EXPECT_TRUE(Paths::ensureDirectory(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(Paths::ensureDirectory(deep)) << "an existing folder is fine";
    EXPECT_TRUE(Paths::ensureDirectory(""));

    // The temporary stream closes at the end of this statement, so the file is on disk for the
    // checks below. A plain file blocks the path both as the folder itself and as a parent of one,
    // and both errors must name the path asked for.
    std::ofstream(dir.file("file")) << "x";
    std::string error;
    EXPECT_FALSE(Paths::ensureDirectory(dir.file("file"), &error));
    EXPECT_NE(error.find(dir.file("file")), std::string::npos) << error;
    EXPECT_FALSE(Paths::ensureDirectory(dir.file("file/sub"), &error));
    EXPECT_NE(error.find(dir.file("file/sub")), std::string::npos) << error;
}

TEST(Paths, ParentOf) {
    EXPECT_EQ(Paths::parentOf("/a/b/save.sqlite"), "/a/b");
    EXPECT_EQ(Paths::parentOf("save.sqlite"), "");
    EXPECT_EQ(Paths::parentOf("dir/save.sqlite"), "dir");
}
