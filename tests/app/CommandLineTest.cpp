/*
 * Checks how the game's argument list becomes a result: an outcome, the filled-in options and,
 * when something is wrong, a message. The parsing tests go through one local helper that fixes the
 * default data folder, and they look at the outcome as well as at options or message. Tests of
 * --data and --save depend on real folders, so they use the system's temporary folder or make and
 * remove one of their own. The last two tests call the static functions behind the usage text and
 * the default data folder directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/CommandLine.h"

namespace {

using Outcome = CommandLine::Outcome;

// The second argument is the data folder that holds when the list has no --data. No test creates
// it, yet lists without --data are expected to give Run, so only a folder named by the user is
// looked up.
CommandLine::Result parse(std::vector<std::string> args) { return CommandLine::parse(args, "/default/data"); }

TEST(CommandLine, DefaultsWithoutArguments) {
    const auto r = parse({});
    ASSERT_EQ(r.outcome, Outcome::Run);
    const Options& o = r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.scriptPath.empty());
    EXPECT_TRUE(o.screenshotPath.empty());
    EXPECT_DOUBLE_EQ(o.afterSeconds, 1.0);
    EXPECT_EQ(o.dataDir, "/default/data");
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    // The same -1 that "--msaa auto" gives, so leaving the option out means auto.
    EXPECT_EQ(o.msaa, -1);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_FALSE(o.maxFrames);
    EXPECT_FALSE(o.maxSeconds);
    EXPECT_FALSE(o.quiet);
}

TEST(CommandLine, ReadsEveryOption) {
    // A --data folder must exist or the outcome is BadPath, so this uses one that is sure to be
    // there.
    const std::string data = std::filesystem::temp_directory_path().string();
    // The list mixes both ways of giving a value: --screenshot joins it with an equals sign, the
    // others take the next argument.
    const auto r = parse({"--headless", "--script", "s.txt", "--screenshot=shot.png", "--after", "2.5", "--save",
                          "/tmp/x.sqlite", "--data", data, "--seed", "42", "--window", "320x240", "--scene", "main",
                          "--frames", "10", "--max-seconds", "3", "--quiet", "--fps"});
    ASSERT_EQ(r.outcome, Outcome::Run) << r.message;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.screenshotPath, "shot.png");
    EXPECT_DOUBLE_EQ(o.afterSeconds, 2.5);
    EXPECT_EQ(o.savePath, "/tmp/x.sqlite");
    EXPECT_EQ(o.dataDir, data);
    // Dereferencing an empty optional is undefined, so the test has to stop here if the seed is
    // absent.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.windowWidth, 320);
    EXPECT_EQ(o.windowHeight, 240);
    EXPECT_EQ(o.scene, "main");
    ASSERT_TRUE(o.maxFrames);
    EXPECT_EQ(*o.maxFrames, 10);
    ASSERT_TRUE(o.maxSeconds);
    EXPECT_DOUBLE_EQ(*o.maxSeconds, 3.0);
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.reportFps);
}

TEST(CommandLine, SmoothingTakesASampleCountOrAuto) {
    const struct {
        const char* value;
        int samples;
    } cases[] = {{"0", 0}, {"2", 2}, {"4", 4}, {"8", 8}, {"auto", -1}};
    for (const auto& c : cases) {
        // For "auto" the value has to go from 2 back to -1, so a repeat overwrites even with the
        // value that is also the default.
        const auto r = parse({"--msaa", "2", "--msaa", c.value});  // the last one holds
        ASSERT_EQ(r.outcome, Outcome::Run) << c.value << ": " << r.message;
        EXPECT_EQ(r.options.msaa, c.samples) << c.value;
    }
}

TEST(CommandLine, HelpWinsWhereverItStands) {
    EXPECT_EQ(parse({"--headless", "--help"}).outcome, Outcome::Help);
    // "--bogus" alone is a usage error, so Help here shows that a bad argument after --help is not
    // reported.
    EXPECT_EQ(parse({"--help", "--bogus"}).outcome, Outcome::Help);
}

TEST(CommandLine, BadArgumentsAreUsageErrorsNamingTheOption) {
    // The second field is only a part of the message. Some rows pin the wording, others just the
    // quoted value. "--after -1" must quote '-1', which shows that a word starting with a dash is
    // still taken as the value of the option before it. "--msaa -1" is refused although -1 is what
    // auto stores.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"headless"}, "unknown option 'headless'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--script"}, "--script needs FILE"},
        {{"--script="}, "--script needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--after", "soon"}, "--after expects a number of seconds"},
        {{"--after", "-1"}, "'-1'"},
        {{"--seed", "-3"}, "--seed expects a whole number"},
        {{"--seed", "1.5"}, "'1.5'"},
        {{"--window", "540"}, "--window expects WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "'0x960'"},
        {{"--window", "540x"}, "'540x'"},
        {{"--window", "540x960x2"}, "'540x960x2'"},
        {{"--window", "99999x10"}, "'99999x10'"},
        {{"--frames", "0"}, "--frames expects a whole number of frames"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--max-seconds", "0"}, "--max-seconds expects a number of seconds above 0"},
        {{"--max-seconds", "inf"}, "'inf'"},
        {{"--msaa", "3"}, "--msaa expects 0, 2, 4, 8 or auto"},
        {{"--msaa", "-1"}, "'-1'"},
        {{"--msaa", "many"}, "'many'"},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.args);
        EXPECT_EQ(r.outcome, Outcome::UsageError) << c.args.front();
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << c.args.front() << " -> " << r.message;
    }
}

TEST(CommandLine, MissingDataFolderIsNamed) {
    const auto r = parse({"--data", "/no/such/folder"});
    EXPECT_EQ(r.outcome, Outcome::BadPath);
    EXPECT_EQ(r.message, "data folder not found: /no/such/folder");
}

TEST(CommandLine, ASaveInAFolderThatIsNotThereIsRefusedAndTheFolderNeverMade) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("gongde-cl-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Neither dir nor "deeper" exists. The message must name the folder that would hold the file,
    // and the check on dir, the outer one, shows that no part of the path was created.
    const auto missing = parse({"--save", (dir / "deeper" / "save.sqlite").string()});
    EXPECT_EQ(missing.outcome, Outcome::BadPath);
    EXPECT_EQ(missing.message, "--save: the folder " + (dir / "deeper").string() + " does not exist");
    EXPECT_FALSE(std::filesystem::exists(dir));

    std::filesystem::create_directories(dir);
    const auto there = parse({"--save", (dir / "save.sqlite").string()});
    EXPECT_EQ(there.outcome, Outcome::Run) << there.message;
    // A bare file name has an empty parent path, which must count as the current folder and not as
    // a missing one.
    const auto here = parse({"--save", "save.sqlite"});
    EXPECT_EQ(here.outcome, Outcome::Run) << "a bare name is kept in the current folder: " << here.message;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, OnlyANamedDataFolderIsMarkedForItsCheck) {
    EXPECT_FALSE(parse({}).options.dataDirGiven);
    const std::string data = std::filesystem::temp_directory_path().string();
    EXPECT_TRUE(parse({"--data", data}).options.dataDirGiven);
}

TEST(CommandLine, UsageListsEveryOptionOnItsOwnLine) {
    const std::string usage = CommandLine::usage();
    for (const CommandLine::Row& row : CommandLine::rows()) {
        const std::string head = "  " + row.name + (row.argument.empty() ? "" : " " + row.argument);
        const size_t at = usage.find(head);
        ASSERT_NE(at, std::string::npos) << row.name;
        // If the row is on a last line without a newline, find returns npos, and substr then
        // simply stops at the end of the text.
        const std::string line = usage.substr(at, usage.find('\n', at) - at);
        EXPECT_NE(line.find(row.description), std::string::npos) << row.name;
        // Searching for an empty string always succeeds, so the check above would pass a row
        // without a description.
        EXPECT_FALSE(row.description.empty()) << row.name;
    }
}

TEST(CommandLine, DefaultDataFolderPrefersTheSourceTree) {
    const auto dir = std::filesystem::temp_directory_path() / ("gongde-cl-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    EXPECT_EQ(CommandLine::defaultDataDir(dir.string()), (dir / "data").string());
    std::filesystem::remove_all(dir);
    // With the folder gone the same call must fall back to the relative path.
    EXPECT_EQ(CommandLine::defaultDataDir(dir.string()), "./data");
}

}  // namespace
