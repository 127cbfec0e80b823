// With the sound switched off, a window run sends the sound device nothing but silence from its
// first sample: SDL's disk audio driver records every sample the mixer hands to the device.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"

namespace {

namespace fs = std::filesystem;

class SoundSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("gongde-silence-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // A save whose sound switch reads as given.
    std::string saveWithSound(bool on) {
        const std::string save = (dir_ / (on ? "on.sqlite" : "off.sqlite")).string();
        EXPECT_TRUE(eng::KeyValueStore::openShared(save));
        PlayerStorage::Instance().setSound(on);
        eng::KeyValueStore::shared().close();
        return save;
    }

    // The bytes a window run with these arguments sent to the sound device.
    std::vector<char> recorded(const std::string& save, const std::vector<std::string>& args) {
        const fs::path raw = dir_ / "device.raw";
        fs::remove(raw);
        std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "' timeout 120 '" +
                          GONGDE_BINARY_DIR "/gongde' --quiet --window 540x960 --save '" + save + "'";
        for (const std::string& a : args) cmd += " " + a;
        cmd += " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::ifstream in(raw, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static size_t loudBytes(const std::vector<char>& bytes) {
        return size_t(std::count_if(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
    }

    // The menu on its own, a battle started straight from the command line, and a plain launch:
    // the loading screen, which opens the device only after its first frame, then the menu
    // after its 4 s.
    const std::vector<std::vector<std::string>> runs{{"--scene", "main", "--frames", "90"},
                                                     {"--floor", "1", "--frames", "90"},
                                                     {"--max-seconds", "5.5"}};
    fs::path dir_;
};

TEST_F(SoundSwitch, TheMenuAndTheBattleSendOnlySilenceWhenTheSoundIsOff) {
    const std::string off = saveWithSound(false);
    for (const auto& run : runs) {
        const std::vector<char> bytes = recorded(off, run);
        ASSERT_GT(bytes.size(), 11025u) << "the device took some sound at all: " << run[0] << " " << run[1];
        EXPECT_EQ(loudBytes(bytes), 0u) << run[0] << " " << run[1];
    }
}

TEST_F(SoundSwitch, WithTheSoundOnTheSameRunsAreHeard) {
    const std::string on = saveWithSound(true);
    for (const auto& run : runs) EXPECT_GT(loudBytes(recorded(on, run)), 1000u) << run[0] << " " << run[1];
}

}  // namespace
