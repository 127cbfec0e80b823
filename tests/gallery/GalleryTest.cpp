// Runs tools/gallery into a temporary folder: every screen the flows name must be written as a
// 540x960 picture that shows something (not a blank or black frame), and the pictures in
// docs/screenshots must be the same set. Broken flows must stop with their line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = GONGDE_SOURCE_DIR;
const fs::path kFlows = kSource / "tools" / "gallery.d";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The pictures the flows of a folder take, in file order.
std::vector<std::string> screenshotNames(const fs::path& flows) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(flows))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    const std::regex line(R"(^screenshot\s+(\S+)\s*$)");
    for (const fs::path& f : files) {
        std::istringstream in(readFile(f));
        std::string text;
        std::smatch m;
        while (std::getline(in, text))
            if (std::regex_match(text, m, line)) names.push_back(m[1]);
    }
    return names;
}

// What a picture shows, in numbers that tell a drawn screen from a blank one.
struct PictureStats {
    bool loaded = false;
    int width = 0, height = 0;
    int colours = 0;         // distinct colours, counted up to kColourCap
    double lumaSpread = 0;   // standard deviation of the brightness, 0..255
    static constexpr int kColourCap = 4096;
};

PictureStats measure(const fs::path& png) {
    PictureStats s;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return s;
    s.loaded = true;
    s.width = rgba->w;
    s.height = rgba->h;
    std::set<Uint32> colours;
    double sum = 0, squares = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + 4 * x;
            if (colours.size() < size_t(PictureStats::kColourCap)) colours.insert(Uint32(p[0]) << 16 | p[1] << 8 | p[2]);
            const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += luma;
            squares += luma * luma;
        }
    }
    SDL_FreeSurface(rgba);
    const double n = double(s.width) * s.height;
    s.colours = int(colours.size());
    s.lumaSpread = n > 0 ? std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n))) : 0;
    return s;
}

bool displayCanBeHad() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct GalleryRun {
    int code = -1;
    std::string out, err;
};

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("gongde-gallery-test-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    GalleryRun gallery(const std::vector<std::string>& args) {
        std::string cmd = "timeout 300 " + shellQuote((kSource / "tools" / "gallery").string()) + " --build " +
                          shellQuote(GONGDE_BINARY_DIR);
        for (const std::string& a : args) cmd += " " + shellQuote(a);
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        cmd += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
        const int status = std::system(cmd.c_str());
        GalleryRun r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    fs::path dir_;
};

TEST_F(Gallery, TheFlowsNameEachScreenOnceAndTheDocsHoldThemAll) {
    const std::vector<std::string> names = screenshotNames(kFlows);
    ASSERT_GE(names.size(), 20u) << "every screen of the game has its picture";
    std::set<std::string> unique;
    for (const std::string& n : names) {
        EXPECT_TRUE(unique.insert(n).second) << n << " is taken twice";
        EXPECT_TRUE(std::regex_match(n, std::regex(R"(\d\d-[a-z0-9-]+\.png)"))) << n;
    }
    std::set<std::string> docs;
    for (const auto& e : fs::directory_iterator(kSource / "docs" / "screenshots"))
        if (e.path().extension() == ".png") docs.insert(e.path().filename().string());
    EXPECT_EQ(docs, unique) << "run make gallery after changing the flows";
}

TEST(GalleryLook, ThePicturesAreDrawnWithThePlayersOwnSmoothingDefault) {
    // A forced sample count would show a smoother game than a software GL gives a player.
    const std::string script = readFile(kSource / "tools" / "gallery");
    ASSERT_NE(script.find("--window 540x960"), std::string::npos);
    EXPECT_EQ(script.find("--msaa"), std::string::npos);
}

TEST_F(Gallery, EveryScreenIsWrittenAndShowsSomething) {
    if (!displayCanBeHad()) GTEST_SKIP() << "no display and no xvfb-run";
    const fs::path shots = dir_ / "shots";
    const GalleryRun r = gallery({"--out", shots.string()});
    ASSERT_NE(r.code, 3) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    for (const std::string& name : screenshotNames(kFlows)) {
        const fs::path png = shots / name;
        if (!fs::exists(png)) {
            ADD_FAILURE() << name << " was not written";
            continue;
        }
        const PictureStats s = measure(png);
        ASSERT_TRUE(s.loaded) << name << " is no PNG";
        EXPECT_EQ(s.width, 540) << name;
        EXPECT_EQ(s.height, 960) << name;
        // A blank or black frame has a handful of colours; a dimmed screen behind one panel
        // still has hundreds and a clear spread of brightness.
        EXPECT_GE(s.colours, 500) << name << " looks blank";
        EXPECT_GE(s.lumaSpread, 15.0) << name << " looks nearly uniform";
    }
}

// A flow that cannot reach its screen stops the gallery with the flow's line and the reason.
TEST_F(Gallery, BrokenFlowsStopWithTheirLine) {
    if (!displayCanBeHad()) GTEST_SKIP() << "no display and no xvfb-run";
    const struct {
        const char* flow;
        const char* message;
    } cases[] = {
        {"#! --seed 1\nwait 0.1\nwait-until noSuchObject true 1\nscreenshot 99-never.png\n",
         "flow.txt:3: noSuchObject was not true within 1 s"},
        {"wait-until MainUI maybe\n", "flow.txt:1: expected wait-until NAME true|false [SECONDS]"},
        {"wait-until MainUI true 10\nclick btnNowhere\nwait-until MainUI false 1\n",
         "flow.txt:2: expected an active button btnNowhere, saw none"},
        {"# no wait-until: only the window plays it\n\nwait 0.1\nclick btnNowhere\n",
         "flow.txt:4: expected an active button btnNowhere, saw none (in the window)"},
        {"#! --scene nowhere\nwait-until MainUI true 1\n", "unknown scene 'nowhere'"},
    };
    for (const auto& c : cases) {
        const fs::path flows = dir_ / "flows";
        fs::remove_all(flows);
        fs::create_directories(flows);
        std::ofstream(flows / "flow.txt", std::ios::binary) << c.flow;
        const GalleryRun r = gallery({"--flows", flows.string(), "--out", (dir_ / "out").string()});
        EXPECT_EQ(r.code, 1) << c.flow;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.flow << " -> " << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "out" / "99-never.png"));
    }
}

// The wait a probe measured ends, in the window, on a frame where the state holds (the tool
// adds that check after each wait-until): the window plays the frames the probe played.
TEST_F(Gallery, TheWindowReachesTheStateWhereTheProbeFoundIt) {
    if (!displayCanBeHad()) GTEST_SKIP() << "no display and no xvfb-run";
    const fs::path flows = dir_ / "flows";
    fs::create_directories(flows);
    std::ofstream(flows / "menu.txt", std::ios::binary)
        << "#! --seed 4\nwait 1\nscreenshot 01-loading.png\nwait-until MainUI true 10\nscreenshot 02-menu.png\n"
           "click btnSetting\nwait-until panelSetting true 1\nscreenshot 03-settings.png\n";
    const GalleryRun r = gallery({"--flows", flows.string(), "--out", (dir_ / "out").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* png : {"01-loading.png", "02-menu.png", "03-settings.png"})
        EXPECT_TRUE(fs::exists(dir_ / "out" / png)) << png;
    EXPECT_NE(r.out.find("menu: 3 screenshots"), std::string::npos) << r.out;
}

}  // namespace
