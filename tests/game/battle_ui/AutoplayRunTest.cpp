// Plays a floor with the bot through the built game binary, as the balance sweep does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// code keeps -1 when the command did not exit by itself, so a check against 0 or 2 fails for a
// killed run as well.
struct GameRun {
    int code = -1;
    std::string out, err;
    // Reads the captured output line by line and keeps the latest one that is not empty, so blank
    // lines at the end do not hide the result. Output "a", "b", "" gives "b", and no output gives
    // an empty string.
    std::string lastLine() const {
        std::string line, last;
        std::istringstream in(out);
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
    }
};

class AutoplayRun : public ::testing::Test {
protected:
    // The process id and the test's name together keep test processes that run side by side out of
    // each other's directory. Clearing it first drops what an aborted run with the same id left
    // behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("gongde-autoplay-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each run keeps its own fresh save, so that one run's best values do not reach the next.
    GameRun game(const std::string& args) {
        const std::string tag = std::to_string(runs_++);
        const fs::path out = dir_ / ("out" + tag), err = dir_ / ("err" + tag);
        // The shell splits args into words and does the redirections. timeout ends a game that
        // hangs after ten minutes with a nonzero status, so the caller's check of the code fails
        // instead of the suite standing still.
        const std::string cmd = std::string("timeout 600 ") + GONGDE_BINARY_DIR "/gongde --save " +
                                (dir_ / ("save" + tag + ".sqlite")).string() + " " + args + " >" + out.string() +
                                " 2>" + err.string();
        GameRun r;
        const int status = std::system(cmd.c_str());
        // system() returns a wait status, not the exit code, so it has to be unpacked before it
        // can be compared with 0 or 2.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = read(out);
        r.err = read(err);
        return r;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    fs::path dir_;
    int runs_ = 0;
};

TEST_F(AutoplayRun, TheBotPlaysFloorOneToItsEndAndTheSameSeedGivesTheSameLine) {
    const GameRun first = game("--headless --quiet --autoplay --floor 1 --seed 11");
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string line = first.lastLine();
    // With exceptions off, text that is not JSON gives a discarded value, which the object check
    // reports together with the line. The ordered type keeps the members as printed, which the
    // check of the key order needs.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;

    const char* keys[] = {"floor", "result", "bossesBeaten", "bossCount", "merit",
                          "title", "gameSeconds", "frames", "revives", "seed"};
    // This must stop the test on a mismatch: the loop below indexes keys by position, and an extra
    // member would read past its end.
    ASSERT_EQ(j.size(), std::size(keys)) << line;
    size_t at = 0;
    for (const auto& [key, value] : j.items()) EXPECT_EQ(key, keys[at++]) << line;

    EXPECT_EQ(j["floor"], 1);
    EXPECT_EQ(j["seed"], 11);
    EXPECT_EQ(j["revives"], 0);
    const std::string result = j["result"];
    ASSERT_TRUE(result == "win" || result == "dead") << line;
    const int beaten = j["bossesBeaten"], count = j["bossCount"];
    EXPECT_GT(count, 0);
    if (result == "win") {
        EXPECT_EQ(beaten, count);
    } else {
        EXPECT_LT(beaten, count);
    }
    EXPECT_GT(int(j["merit"]), 0) << "blocks were broken";
    EXPECT_GE(int(j["title"]), 0);
    EXPECT_LE(int(j["title"]), 7);
    const double seconds = j["gameSeconds"];
    const long long frames = j["frames"];
    // Two frames of slack leave room for rounding in the printed seconds: 1800 frames pass for
    // anything from about 29.97 to 30.03 seconds.
    EXPECT_NEAR(seconds * 60, double(frames), 2.0) << "a fixed sixtieth of a second per frame";
    EXPECT_GT(seconds, 30) << "a floor takes more than the opening formation";

    const GameRun second = game("--headless --quiet --autoplay --floor 1 --seed 11");
    EXPECT_EQ(second.lastLine(), line);
}

TEST_F(AutoplayRun, AdvertRevivesAreTakenUpToTheLimit) {
    // With every advert granted at once and a bound on the game's length, the bot revives at
    // most as often as allowed.
    const GameRun r = game("--headless --quiet --autoplay --floor 10 --seed 4 --revives 2 --host-answer success");
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.lastLine(), nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["floor"], 10);
    const int revives = j["revives"];
    // A run that wins may have needed fewer revives, so only the upper bound holds for both
    // results.
    EXPECT_LE(revives, 2);
    // Every death offers a revive and every advert is granted: a run that ends dead used all.
    if (j["result"] == "dead") {
        EXPECT_EQ(revives, 2) << r.lastLine();
    }
}

TEST_F(AutoplayRun, OutOfRangeBattleOptionsStopWithOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"--floor 0", "--floor"},
        {"--floor 11", "--floor"},
        {"--autoplay --floor -3", "--floor"},
        {"--autoplay --revives -1", "--revives"},
    };
    // Floor 10 is played above, so 11 is the first value past the top. EXPECT rather than ASSERT
    // lets the remaining cases run after one fails.
    for (const auto& [args, named] : cases) {
        const GameRun r = game(std::string("--headless ") + args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_NE(r.err.find(named), std::string::npos) << args << ": " << r.err;
    }
}

}  // namespace
