// The game binary started the way a player starts it, driven by an automation script: it opens
// on the loading screen, reaches the menu, and the menu's buttons work from a script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = fs::path(GONGDE_BINARY_DIR) / "gongde";
        if (!fs::exists(binary_)) GTEST_SKIP() << "build the gongde target to run the scripted test";
        dir_ = fs::temp_directory_path() / ("gongde-menu-run-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Exit code of a headless run of the script; stderr in errors.
    int run(const std::string& scriptText, const std::string& extra = "") {
        const fs::path script = dir_ / "run.txt";
        std::ofstream(script) << scriptText;
        const fs::path err = dir_ / "stderr.txt";
        const std::string command = "timeout 120 '" + binary_.string() + "' --headless --quiet --save '" +
                                    (dir_ / "save.sqlite").string() + "' --script '" + script.string() + "' " + extra +
                                    " > /dev/null 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(err);
        errors.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string errors;

private:
    fs::path binary_, dir_;
};

TEST_F(ScriptedRun, FromTheLoadingScreenToAPropAndTheDesktopReward) {
    const std::string script = R"(# no --scene: the game's own start
expect-text txtProgress 正在加载游戏
expect-active MainUI false
wait 4.2
expect-active MainUI true
expect-text txtLevel 正在挑战第一层
click btnOpen
wait 1.2
click btnPropClose
wait 0.1
expect-text btnOpen/Text 再来一个
expect-active MainUI/btnStart true
click btnDesktop
expect-store PlayerDivineFreeCount 5
expect-store PlayerAddDesktop 1
click btnQiFu
wait 0.1
expect-text txtBtnQiuQIan 免费求签 x5
)";
    EXPECT_EQ(run(script), 0) << errors;
}

TEST_F(ScriptedRun, OnADeviceTheShortcutWaitsForThePlatform) {
    const std::string script = R"(wait 4.2
click btnDesktop
wait 1
expect-store PlayerAddDesktop 1
)";
    EXPECT_EQ(run(script, "--platform device"), 1) << "no reward without the platform's answer";
    EXPECT_NE(errors.find("PlayerAddDesktop"), std::string::npos) << errors;
    EXPECT_EQ(run("wait 0.1\n", "--platform phone"), 2) << "an unknown platform is a usage error";
    EXPECT_NE(errors.find("--platform"), std::string::npos) << errors;
}

}  // namespace

namespace {

// A headless battle paused by every means a script has, held while paused, and gone on with.
TEST_F(ScriptedRun, ABattlePausesByScriptOrHostAndOnlyContinueGoesOn) {
    const std::string script = R"(wait 1
expect-active plPause false
lose-focus
wait 0
expect-active plPause true
expect-text btnContinue/txtLabel 继续
wait 3
expect-active plPause true
click btnContinue
expect-active plPause false
host-reply app_background
expect-active plPause true
back
wait 0
expect-active plPause false
back
wait 0
expect-active plPause true
click btnBackToMenu
wait 0.5
expect-active MainUI true
)";
    EXPECT_EQ(run(script, "--floor 1 --seed 7"), 0) << errors;
}

}  // namespace
