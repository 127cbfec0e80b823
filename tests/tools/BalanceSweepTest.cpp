// tools/balance_sweep.py on a few hand-written summary lines: the table it prints and the plot
// it draws, without playing a game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kBar{74, 134, 200};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kMeritOfWins{60, 160, 80};

class BalanceSweep : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("balance-sweep-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool on these summary lines; returns what it printed and leaves the plot in plot().
    std::string sweep(const std::string& lines, int* status = nullptr) {
        std::ofstream(dir_ / "runs.jsonl") << lines;
        const std::string cmd = "python3 '" + std::string(GONGDE_SOURCE_DIR) + "/tools/balance_sweep.py' --from-json '" +
                                (dir_ / "runs.jsonl").string() + "' --plot '" + plot().string() + "' 2>&1";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[512];
            while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            const int rc = ::pclose(p);
            if (status) *status = rc;
        }
        return out;
    }
    fs::path plot() const { return dir_ / "plot.png"; }

    fs::path dir_;
};

std::string run(int floor, const char* result, int beaten, int merit, double seconds, int seed) {
    return "{\"floor\": " + std::to_string(floor) + ", \"result\": \"" + result +
           "\", \"bossesBeaten\": " + std::to_string(beaten) + ", \"bossCount\": 3, \"merit\": " + std::to_string(merit) +
           ", \"title\": 1, \"gameSeconds\": " + std::to_string(seconds) + ", \"seed\": " + std::to_string(seed) + "}\n";
}

TEST_F(BalanceSweep, TheTableCountsWinsAndTakesMediansFloorByFloor) {
    const std::string lines = run(1, "win", 3, 30, 150, 1) + run(1, "dead", 1, 10, 60, 2) +
                              run(2, "dead", 0, 4, 20, 1) + run(2, "timeout", 2, 6, 100, 2) +
                              run(3, "win", 3, 40, 200, 1) + run(3, "win", 3, 50, 210, 2);
    int status = -1;
    const std::string out = sweep(lines, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out,
              "| floor | bosses | wins | win rate | median merit | median merit of wins | median bosses beaten | "
              "median game time (s) |\n"
              "|---:|---:|---:|---:|---:|---:|---:|---:|\n"
              "| 1 | 3 | 1/2 | 50 % | 20 | 30 | 2 | 105 |\n"
              "| 2 | 3 | 0/2 (1 cut short) | 0 % | 5 | - | 1 | 60 |\n"
              "| 3 | 3 | 2/2 | 100 % | 45 | 45 | 3 | 205 |\n");
}

TEST_F(BalanceSweep, ThePlotDrawsEachFloorsWinRateAsABarAndItsMeritAsAPoint) {
    sweep(run(1, "win", 3, 30, 150, 1) + run(1, "dead", 1, 10, 60, 2) + run(2, "dead", 0, 4, 20, 1) +
          run(3, "win", 3, 40, 200, 1));
    SDL_Surface* loaded = IMG_Load(plot().string().c_str());
    ASSERT_NE(loaded, nullptr) << "no PNG at " << plot() << ": " << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, 720);
    EXPECT_EQ(rgb->h, 420);
    auto at = [rgb](int x, int y) {
        const auto* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    // The plot area runs from y 60 (100 %) down to y 350 (0 %); three floors share x 80..640,
    // so their bars stand around x 173, 360 and 547, each to the left of its merit point.
    EXPECT_EQ(at(140, 212), kBar) << "floor 1's bar reaches half way (y 205)";
    EXPECT_EQ(at(140, 198), kWhite) << "and no further";
    EXPECT_EQ(at(327, 345), kWhite) << "floor 2 won nothing: no bar";
    EXPECT_EQ(at(514, 64), kBar) << "floor 3's bar reaches the top";
    EXPECT_EQ(at(20, 200), kWhite) << "the margin is left blank";
    // The right axis runs to 50 merit: floor 1's won run of 30 stands at y 176.
    EXPECT_EQ(at(173, 176), kMeritOfWins);
    SDL_FreeSurface(rgb);
}

}  // namespace
