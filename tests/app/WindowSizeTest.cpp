// A seed plays the same game in a window of any size as headless: the bot's run ends at the same
// moment with the same summary, and an automation script's drags move the hero the same way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A phone's portrait, a taller one whose scale is no power of two, and a landscape window.
const char* const kSizes[] = {"540x960", "720x1280", "1280x720"};

class WindowSize : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("gongde-sizes-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    std::string file(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // The game's output lines (stdout, then stderr) for a run with a fresh save; `window` is a
    // size, or empty for headless.
    std::string run(const std::string& window, const std::string& args) {
        const fs::path save = dir_ / "save.sqlite", out = dir_ / "out.txt";
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
        const std::string how = window.empty() ? "--headless" : "--window " + window;
        const std::string cmd = "timeout 300 '" GONGDE_BINARY_DIR "/gongde' --quiet " + how + " --save '" +
                                save.string() + "' " + args + " >'" + out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << cmd;
        std::ifstream in(out, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The line of text that holds needle, or empty.
    static std::string lineWith(const std::string& text, const std::string& needle) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find(needle) != std::string::npos) return line;
        return {};
    }

    fs::path dir_;
};

TEST_F(WindowSize, TheBotPlaysTheSameFloorInEveryWindowAsHeadless) {
    // A script makes a window run step the same fixed frames as headless.
    const std::string wait = file("wait.txt", "wait 400\n");
    for (const char* seed : {"3", "11"}) {
        const std::string args = std::string("--floor 1 --autoplay --seed ") + seed;
        const std::string headless = lineWith(run("", args), "\"gameSeconds\"");
        ASSERT_FALSE(headless.empty()) << "seed " << seed;
        for (const char* size : kSizes)
            EXPECT_EQ(lineWith(run(size, args + " --script '" + wait + "'"), "\"gameSeconds\""), headless)
                << "seed " << seed << " at " << size;
    }
}

TEST_F(WindowSize, AScriptsDragsPlayTheSameBattleInEveryWindowAsHeadless) {
    // Swipes back and forth over the lane for half a minute, then a check that cannot hold and
    // so reports the merit the swipes earned.
    std::string text = "wait 1\n";
    const float from[] = {180, 860, 300, 720, 540, 150, 930, 420};
    for (int i = 0; i < 24; ++i) {
        const float a = from[i % 8], b = from[(i * 3 + 5) % 8];
        text += "drag " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(0.4 + 0.1 * (i % 7)) +
                "\nwait 0." + std::to_string(1 + i % 6) + "\n";
    }
    text += "expect-text txtMerit (merit)\n";
    const std::string args = "--floor 1 --seed 5 --script '" + file("steer.txt", text) + "'";
    const std::string headless = lineWith(run("", args), "txtMerit");
    ASSERT_NE(headless.find("saw \""), std::string::npos) << headless;
    for (const char* size : kSizes) EXPECT_EQ(lineWith(run(size, args), "txtMerit"), headless) << size;
}

}  // namespace
