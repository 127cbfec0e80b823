// Runs the built game binary the way CI and developers do, with a temporary save store and
// scripts written to temporary files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"

namespace {

namespace fs = std::filesystem;

// What one run of the game leaves behind: its exit code and the full text of both output streams.
// The code stays -1 when there was no normal exit, which matches none of the codes the tests
// expect.
struct RunResult {
    int code = -1;
    std::string out, err;
};

// Reads the bytes as they are, without changing line ends, so PNG files can be compared with it
// too. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes one shell word of any text by putting it in single quotes. A quote inside closes the
// quoted part, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Gives each test a folder of its own for the save store, scripts and captured output. The game
// runs as a child process, so a test sees only exit codes, output and files. Runs within one test
// that pass save_ share that store: what one launch saved, the next one reads, and several tests
// use this to find out whether an earlier click happened.
class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep tests that run in parallel apart,
        // including those of the derived fixture.
        dir_ = fs::temp_directory_path() /
               ("gongde-app-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears what an earlier process with the same id may have left, since an old save store
        // would change the click counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        save_ = (dir_ / "save.sqlite").string();
    }
    void TearDown() override {
        // After a failure the folder stays, so the script, the output files and the save store can
        // be looked at.
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Writes the text under the given name in the test's folder and returns the path. An existing
    // file of that name is replaced, so each call of headless() starts from its own s.txt.
    std::string script(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Runs the game with the given arguments (a time limit keeps a hung run from hanging the
    // suite); `env` goes before the command, as in "DISPLAY= ".
    RunResult run(const std::vector<std::string>& args, const std::string& env = "") {
        // env is left unquoted so that the shell reads it as assignments or as an "env -u"
        // command, while the arguments are quoted one by one. When the limit of 120 seconds is
        // reached, timeout exits with 124, which the checks on the exit code then show.
        std::string cmd = env + " timeout 120 " + shellQuote(GONGDE_BINARY_DIR "/gongde");
        for (const auto& a : args) cmd += " " + shellQuote(a);
        // Every run writes to the same two files, so their text is copied into the result before
        // another run overwrites it.
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        cmd += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
        const int status = std::system(cmd.c_str());
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    // A headless run of a script against the demo scene with this test's save store.
    RunResult headless(const std::string& scriptText, std::vector<std::string> more = {}) {
        // The script is written while this list is built, before the game starts. Its name is why
        // the tests look for messages such as "s.txt:3:"; they search for that part only, because
        // the path passed in is a full one.
        std::vector<std::string> args = {"--headless", "--quiet", "--save", save_, "--scene", "demo",
                                         "--script", script("s.txt", scriptText)};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }

    fs::path dir_;
    std::string save_;
};

// The script checks the state before, between and after two clicks, one by plain name and one by a
// path through Canvas, and follows the count both in the text and in the store. An object that
// does not exist counts as inactive in expect-active.
TEST_F(GameRun, HeadlessScriptClicksTheButtonAndChecksTextAndStore) {
    const RunResult first = headless(
        "# the demo greets\n"
        "expect-text txtHello 点一下按钮\n"
        "expect-text txtClicks 已点击 0 次\n"
        "click btnHello\n"
        "expect-text txtHello 你好，功德\n"
        "expect-store demoClicks 1\n"
        "wait 0.25\n"
        "click Canvas/btnHello\n"
        "expect-store demoClicks 2\n"
        "expect-text-has txtClicks 2 次\n"
        "expect-active btnHello true\n"
        "expect-active noSuchObject false\n");
    EXPECT_EQ(first.code, 0) << first.err;

    // The count was written to the save store and is there for the next launch.
    const RunResult second = headless("expect-store demoClicks 2\nexpect-text txtClicks 已点击 2 次\n");
    EXPECT_EQ(second.code, 0) << second.err;
}

// Presses are given in design coordinates with y growing downwards, so the button's row is 1920 -
// 400 = 1520 and 540 is the middle of the width. The second press, at y 900, is well above the
// button, and the count staying at 1 shows that a press beside the button does not reach it.
TEST_F(GameRun, PressGoesThroughThePointerAndTheUIEventSystem) {
    // btnHello sits 400 design pixels above the bottom of the 1080x1920 design.
    const RunResult r = headless(
        "press 540 1520\n"
        "expect-text txtHello 你好，功德\n"
        "expect-store demoClicks 1\n"
        "press 540 900\n"
        "expect-store demoClicks 1\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// No wait stands between the two commands, so the reply has to be handled before the next one is
// checked.
TEST_F(GameRun, HostReplyReachesTheGameBeforeTheNextCommand) {
    const RunResult r = headless("host-reply ad_demo\nexpect-text txtHost 主机：ad_demo\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(GameRun, FailedExpectationExitsOneNamingTheLineAndStops) {
    const RunResult r = headless(
        "wait 0.1\n"
        "\n"
        "expect-text txtHello nope\n"
        "click btnHello\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("s.txt:3: expected txtHello to read \"nope\", saw \"点一下按钮\""), std::string::npos) << r.err;
    // The click after the failed line never ran.
    EXPECT_EQ(headless("expect-text txtClicks 已点击 0 次\n").code, 0);
}

TEST_F(GameRun, FailedChecksOfEveryKindSayWhatTheySaw) {
    // Each row needs a launch of its own because a script stops at its first failed check. The
    // rows share one save store, and the last one relies on no earlier row having completed a
    // click: demoClicks must still be absent, not 0. Clicking txtHello gives the same message as
    // clicking a name that does not exist, since only active buttons are looked for.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"click btnNowhere", "s.txt:1: expected an active button btnNowhere, saw none"},
        {"click txtHello", "s.txt:1: expected an active button txtHello, saw none"},
        {"expect-text txtNowhere x", "s.txt:1: expected txtNowhere to read \"x\", saw no active text named txtNowhere"},
        {"expect-text-has txtHello 再见", "s.txt:1: expected txtHello to contain \"再见\", saw \"点一下按钮\""},
        {"expect-active btnHello false", "s.txt:1: expected btnHello inactive or absent, saw it active"},
        {"expect-active btnNowhere true", "s.txt:1: expected btnNowhere active, saw no object of that name"},
        {"expect-store demoClicks 1", "s.txt:1: expected stored demoClicks = \"1\", saw no such key"},
    };
    for (const auto& c : cases) {
        const RunResult r = headless(std::string(c.line) + "\n");
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << " -> " << r.err;
    }
}

TEST_F(GameRun, BadScriptExitsTwoBeforeAnyStepRuns) {
    const RunResult r = headless("click btnHello\nfly away\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("s.txt:2: unknown command 'fly'"), std::string::npos) << r.err;
    EXPECT_EQ(headless("expect-text txtClicks 已点击 0 次\n").code, 0) << "the click on line 1 ran";

    // Uses run() directly, since headless() would write a script file of its own.
    const RunResult missing = run({"--headless", "--script", (dir_ / "absent.txt").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot read script " + (dir_ / "absent.txt").string()), std::string::npos);
}

TEST_F(GameRun, BadCommandLinesExitTwo) {
    const RunResult unknown = run({"--headless", "--fly"});
    EXPECT_EQ(unknown.code, 2);
    // Compared whole, not searched, so a second line on stderr would fail the test.
    EXPECT_EQ(unknown.err, "gongde: unknown option '--fly' (gongde --help lists every option)\n")
        << "one line and the way to the usage, not the usage itself";

    const RunResult badValue = run({"--headless", "--frames", "many"});
    EXPECT_EQ(badValue.code, 2);
    EXPECT_EQ(badValue.err,
              "gongde: --frames expects a whole number of frames (1 or more), not 'many' (gongde --help lists every "
              "option)\n");

    const RunResult data = run({"--headless", "--data", (dir_ / "nodata").string()});
    EXPECT_EQ(data.code, 2);
    // A path that is not there is reported without the program name and without the pointer to
    // --help that a malformed option gets.
    EXPECT_EQ(data.err, "data folder not found: " + (dir_ / "nodata").string() + "\n");

    const RunResult scene = run({"--headless", "--save", save_, "--scene", "nowhere"});
    EXPECT_EQ(scene.code, 2);
    EXPECT_NE(scene.err.find("unknown scene 'nowhere'"), std::string::npos) << scene.err;

    // The option is refused outright in a headless run, while the screenshot command of a script
    // only warns; a later test covers that.
    const RunResult shotHeadless = run({"--headless", "--screenshot", (dir_ / "a.png").string()});
    EXPECT_EQ(shotHeadless.code, 2);
    EXPECT_NE(shotHeadless.err.find("--screenshot needs a window"), std::string::npos) << shotHeadless.err;
}

// Whatever is wrong, and whichever part of the program finds it, the complaint is one line.
TEST_F(GameRun, EveryMistakeInTheOptionsIsOneLineAndExitsTwo) {
    // Two different mistakes: this folder is never created, while the one called "empty" exists
    // but holds no tables.
    const std::string missingFolder = (dir_ / "no-such-folder").string();
    const std::string empty = (dir_ / "empty").string();
    fs::create_directories(empty);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--seed", "abc"}, "gongde: --seed expects a whole number (0 or more), not 'abc' (gongde --help lists every option)\n"},
        {{"--headless=yes"}, "gongde: --headless takes no value (gongde --help lists every option)\n"},
        {{"--floor", "11"}, "gongde: --floor expects a floor from 1 to 10, not 11 (gongde --help lists every option)\n"},
        {{"--floor", "0", "--autoplay"}, "gongde: --floor expects a floor from 1 to 10, not 0 (gongde --help lists every option)\n"},
        {{"--revives", "-1", "--autoplay"}, "gongde: --revives expects 0 or more, not -1 (gongde --help lists every option)\n"},
        {{"--save", missingFolder + "/save.sqlite"}, "--save: the folder " + missingFolder + " does not exist\n"},
        {{"--data", empty},
         "gongde: --data " + empty + ": cannot read " + empty + "/prop.json: No such file or directory (gongde --check-data " +
             empty + " lists every problem)\n"},
    };
    for (const auto& c : cases) {
        // The bound on frames ends a run that wrongly accepts its arguments after a few frames, so
        // the test fails quickly and does not sit until the time limit.
        std::vector<std::string> args = {"--headless", "--quiet", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Every other row gets the test's own store. The --save row must not, because a second
        // --save would compete with the bad path it is there to test.
        if (c.args.front() != "--save") args.insert(args.end(), {"--save", save_});
        const RunResult r = run(args);
        EXPECT_EQ(r.code, 2) << c.args.front();
        EXPECT_EQ(r.err, c.err) << c.args.front();
        // Complaints belong on stderr, and nothing may have been played or printed before them.
        EXPECT_EQ(r.out, "") << c.args.front();
    }
    EXPECT_FALSE(fs::exists(missingFolder)) << "the folder of --save is never made";

    // The counterpart to the empty folder: the same kind of run, given a full set of tables
    // through --data, must pass.
    const RunResult tables = run({"--headless", "--quiet", "--frames", "5", "--save", save_, "--data",
                                  std::string(GONGDE_SOURCE_DIR) + "/data"});
    EXPECT_EQ(tables.code, 0) << "a folder of whole tables is taken: " << tables.err;
}

TEST_F(GameRun, HelpListsEveryOptionAndScriptCommand) {
    const RunResult r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    // The rows come from the CommandLine code linked into this test, and the text from the built
    // game, so the two have to agree.
    for (const CommandLine::Row& row : CommandLine::rows()) {
        EXPECT_NE(r.out.find("  " + row.name), std::string::npos) << row.name;
        EXPECT_NE(r.out.find(row.description), std::string::npos) << row.name;
    }
    // The space after the name matters: without it the line of expect-text-has would also satisfy
    // the search for expect-text.
    for (const char* command : {"wait", "click", "press", "drag", "expect-text", "expect-text-has", "expect-active",
                                "expect-store", "host-reply", "screenshot", "quit"})
        EXPECT_NE(r.out.find("  " + std::string(command) + " "), std::string::npos) << command;
}

TEST_F(GameRun, BoundsEndAHeadlessRun) {
    // With no script to finish, reaching the bound is the normal end of the run, so the code is 0.
    for (const std::vector<std::string>& bound : {std::vector<std::string>{"--frames", "5"},
                                                  std::vector<std::string>{"--max-seconds", "0.5"}}) {
        std::vector<std::string> args{"--headless", "--quiet", "--save", save_};
        args.insert(args.end(), bound.begin(), bound.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.code, 0) << bound[0] << " " << bound[1] << ": " << r.err;
    }

    // A script the bound cut short did not pass.
    const RunResult cut = headless("wait 0.1\nwait 10\nquit\n", {"--max-seconds", "1"});
    EXPECT_EQ(cut.code, 1);
    EXPECT_NE(cut.err.find("s.txt:2: the run reached its --frames/--max-seconds bound"), std::string::npos) << cut.err;
}

TEST_F(GameRun, ScriptEndsTheRunWithQuitOrAtItsEnd) {
    // Without the quit the wait of an hour would hold the run for minutes.
    EXPECT_EQ(headless("quit\nwait 3600\n").code, 0);
    // A script without quit ends the run after its last command, and an empty one does so at once;
    // both count as passed.
    EXPECT_EQ(headless("wait 0.5\n").code, 0);
    EXPECT_EQ(headless("").code, 0);
}

// A headless run has no picture to save, so the command is skipped with a warning that names its
// line. The click after it must still run, and the exit code stays 0, which lets one script serve
// runs with and without a window.
TEST_F(GameRun, HeadlessScreenshotCommandWarnsAndGoesOn) {
    const fs::path png = dir_ / "never.png";
    const RunResult r = headless("screenshot " + png.string() + "\nclick btnHello\nexpect-store demoClicks 1\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("s.txt:1: screenshot skipped"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(png));
}

TEST_F(GameRun, AHeadlessRunLoadsNoWindowSoundOrFontLibrary) {
    // The dynamic loader names every library it maps (glibc's LD_DEBUG=files, on stderr).
    const RunResult r = run({"--headless", "--quiet", "--save", save_, "--floor", "1", "--autoplay", "--seed", "11",
                             "--frames", "120"},
                            "LD_DEBUG=files");
    EXPECT_EQ(r.code, 0) << r.err;
    // Checked first, and with ASSERT, because the loop below looks for names that must be absent.
    // If the loader's list never reached stderr, every one of those checks would pass without
    // proving anything.
    ASSERT_NE(r.err.find("libsqlite3.so"), std::string::npos) << "the loader's list of the libraries it maps";
    for (const char* library : {"libSDL2-2.0.so", "libSDL2_mixer", "libSDL2_ttf", "libasound", "libX11"})
        EXPECT_EQ(r.err.find(library), std::string::npos) << library;
}

TEST_F(GameRun, WithoutADisplayAPlainRunPlaysTheAutoplayDemoHeadless) {
    // The variables are taken out of the child's environment, so the test also works where the
    // suite itself has a display, as under xvfb-run. SDL_VIDEODRIVER goes too, because it could
    // choose a video driver that needs no display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    const RunResult demo = run({"--save", save_, "--seed", "3"}, noDisplay);
    EXPECT_EQ(demo.code, 0) << demo.err;
    EXPECT_NE(demo.err.find("no display found: playing an autoplay demo headless\n"), std::string::npos) << demo.err;
    // The bot's summary of a whole first floor, on the seed asked for.
    EXPECT_EQ(demo.out.rfind("{\"floor\":1,\"result\":\"", 0), 0u) << demo.out;
    // The closing brace makes this the last field and the whole number, so a seed such as 31 would
    // not match.
    EXPECT_NE(demo.out.find("\"seed\":3}"), std::string::npos) << demo.out;
    // How the floor ended is left open here, but a timeout would mean that it was cut off before
    // its end.
    EXPECT_EQ(demo.out.find("\"result\":\"timeout\""), std::string::npos) << demo.out;

    // The floor asked for is the one played.
    const RunResult third = run({"--save", save_, "--seed", "3", "--floor", "3"}, noDisplay);
    EXPECT_EQ(third.code, 0) << third.err;
    EXPECT_EQ(third.out.rfind("{\"floor\":3,", 0), 0u) << third.out;

    // Runs that need the window say why they cannot go on.
    const struct {
        std::vector<std::string> args;
    } windowRuns[] = {
        {{"--screenshot", (dir_ / "shot.png").string()}},
        {{"--scene", "demo"}},
        {{"--script", script("w.txt", "wait 0.1\n")}},
    };
    for (const auto& c : windowRuns) {
        std::vector<std::string> args = {"--save", save_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run(args, noDisplay);
        // The code is 1 and not the 2 of a bad option: the arguments are well formed, it is the
        // display that is absent.
        EXPECT_EQ(r.code, 1) << c.args[0];
        EXPECT_NE(r.err.find("no display found (set DISPLAY or use --headless)"), std::string::npos) << c.args[0] << r.err;
        EXPECT_EQ(r.out.find("\"floor\""), std::string::npos) << c.args[0] << ": no demo";
    }
}

// A newcomer's `make run` on a machine without a display: the bot's demo clears the first
// floor, which must not count as the player's, nor leave a save behind.
TEST_F(GameRun, TheDemoWithoutADisplayPlaysOnASaveOfItsOwn) {
    // No --save is given below, so the game picks its own places. Pointing the home, data and
    // temporary folders into the test's folder keeps the real ones out of it and lets the test see
    // what was written where.
    const fs::path home = dir_ / "home", data = dir_ / "xdg-data", tmp = dir_ / "tmp";
    for (const fs::path& p : {home, data, tmp}) fs::create_directories(p);
    // No runtime folder either, as on a bare server: Wayland's library would complain of it.
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR HOME=" +
                            shellQuote(home.string()) + " XDG_DATA_HOME=" + shellQuote(data.string()) +
                            " TMPDIR=" + shellQuote(tmp.string());
    const RunResult demo = run({"--seed", "3"}, env);
    ASSERT_EQ(demo.code, 0) << demo.err;
    EXPECT_EQ(demo.err, "no display found: playing an autoplay demo headless\n") << "one line, as the README promises";
    // The win matters to the next check: a cleared floor is progress that would be worth saving,
    // so a lost one would prove less.
    EXPECT_EQ(demo.out.rfind("{\"floor\":1,\"result\":\"win\"", 0), 0u) << "the demo cleared the floor: " << demo.out;
    EXPECT_FALSE(fs::exists(data / "gongde" / "save.sqlite")) << "the player's save was written";
    // The folder was created empty just before the run, so anything found here was left by the
    // demo.
    EXPECT_TRUE(fs::is_empty(tmp)) << "the demo's own save is gone at its end";
}

// Decodes a PNG and counts its distinct colours (capped), to tell a drawn frame from a blank one.
int distinctColours(const fs::path& png, int& width, int& height) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    // A picture that cannot be loaded counts as 0 colours and leaves width and height untouched,
    // which is why callers set them to 0 first.
    if (!loaded) return 0;
    // Whatever format the PNG has, this gives four bytes a pixel, so one Uint32 holds one colour.
    // The conversion returns a new surface; both are freed here, the loaded one at once and the
    // converted one after counting.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    width = rgba->w;
    height = rgba->h;
    std::set<Uint32> colours;
    // The cap is tested only between rows, so the result can go above 64 when a single row adds
    // many colours. Callers ask only for more than 8.
    for (int y = 0; y < rgba->h && colours.size() < 64; ++y) {
        // The pitch is the length of a row in bytes and may include padding, so the step is made
        // on a byte pointer before the cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) colours.insert(row[x]);
    }
    SDL_FreeSurface(rgba);
    return int(colours.size());
}

TEST_F(GameRun, WindowScreenshotIsAPictureOfTheScene) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
    const fs::path png = dir_ / "demo.png";
    // --screenshot with --after needs no script or bound: the game takes the picture after 0.3 s
    // and then ends by itself.
    const RunResult r = run({"--save", save_, "--scene", "demo", "--window", "270x480", "--screenshot", png.string(),
                       "--after", "0.3"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(png));
    int w = 0, h = 0;
    // This call also fills w and h, so it has to come before the two size checks.
    EXPECT_GT(distinctColours(png, w, h), 8) << "a uniform picture";
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
}

TEST_F(GameRun, AWindowAutoplayWithAnEndExitsThereAsAHeadlessOneDoes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
    // Two seconds of game time are too short for the floor, so the result is a timeout. That is an
    // end the caller asked for, hence exit code 0. Without --floor the first floor is played.
    const RunResult r = run({"--save", save_, "--autoplay", "--seed", "3", "--max-game-seconds", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"floor\":1,\"result\":\"timeout\"", 0), 0u) << r.out;
    // Nothing on the way that reads as a failure: the sound library's lookup of a missing card,
    // a display that cannot sync, the host's notices of the result screen.
    for (const char* noise : {"ALSA lib", "vsync", "host: show_", "XDG_RUNTIME_DIR"})
        EXPECT_EQ(r.err.find(noise), std::string::npos) << noise << " in:\n" << r.err;
}

// 200x300 is below 360x640 in both directions. The warning must not stop the run, so the picture
// still has to be written.
TEST_F(GameRun, ASmallWindowIsWarnedOfAndStillOpens) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
    const fs::path png = dir_ / "small.png";
    const RunResult r = run({"--save", save_, "--scene", "demo", "--window", "200x300", "--screenshot", png.string(),
                             "--after", "0.1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("--window 200x300 is smaller than 360x640: the smallest texts will be hard to read\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(png));
}

// The two pictures enclose the press, and the checks between them show that it was received. The
// press still uses design coordinates: 1080x1920 is four times 270x480, so 540 1520 corresponds to
// 135 380 in this window.
TEST_F(GameRun, WindowScriptPressesAndTakesScreenshots) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
    const fs::path before = dir_ / "before.png", after = dir_ / "after.png";
    const RunResult r = run({"--save", save_, "--scene", "demo", "--window", "270x480", "--script",
                       script("w.txt", "wait 0.2\nscreenshot " + before.string() +
                                           "\npress 540 1520\nexpect-text txtHello 你好，功德\n"
                                           "expect-store demoClicks 1\nscreenshot " + after.string() + "\n")});
    ASSERT_EQ(r.code, 0) << r.err;
    int w = 0, h = 0;
    EXPECT_GT(distinctColours(before, w, h), 8);
    EXPECT_GT(distinctColours(after, w, h), 8);
    // The colour counts above come first for a reason: two files could also differ because one of
    // them is blank.
    EXPECT_NE(readFile(before), readFile(after)) << "the greeting should have changed the picture";
}

}  // namespace

namespace {

// Adds a private copy of the tables to what GameRun offers. Tests that damage a table work on that
// copy, so the source tree stays as it is, and TearDown removes it with the rest of the folder.
class DataCheckRun : public GameRun {
protected:
    // A copy of the shipped tables in this test's folder, to break one file at a time.
    fs::path copyOfData() {
        const fs::path copy = dir_ / "data";
        // The recursive option is needed because the floors lie in the subfolder "levels".
        fs::copy(fs::path(GONGDE_SOURCE_DIR) / "data", copy, fs::copy_options::recursive);
        return copy;
    }
};

}  // namespace

TEST_F(DataCheckRun, ShippedTablesPassWithTheirRowCounts) {
    // Without a folder after it, --check-data checks the default data folder.
    const RunResult r = run({"--check-data"});
    EXPECT_EQ(r.code, 0) << r.err;
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with "ok". The tests of broken tables use the same call the other way round.
    EXPECT_EQ(r.out.rfind("ok", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("prop 24"), std::string::npos) << r.out;
}

TEST_F(DataCheckRun, ABrokenTableIsNamedWithItsRowAndFieldAndFails) {
    const fs::path data = copyOfData();
    const fs::path floor = data / "levels" / "level3.json";
    std::string text = readFile(floor);
    const size_t at = text.find("\"bossLevel\"");
    ASSERT_NE(at, std::string::npos);
    const size_t colon = text.find(':', at);
    const size_t end = text.find_first_of(",}", colon);
    // Replaces only what stands between the colon and the next comma or brace, so "bossLevel": 3,
    // would become "bossLevel": 9, and the file stays valid JSON. The complaint is then about the
    // value and not about the syntax.
    text.replace(colon + 1, end - colon - 1, " 9");
    std::ofstream(floor, std::ios::binary | std::ios::trunc) << text;

    const RunResult r = run({"--check-data", data.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("level3.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bossLevel"), std::string::npos) << r.out;
    EXPECT_NE(r.out.rfind("ok", 0), 0u) << r.out;
}

TEST_F(DataCheckRun, AMisspeltFieldOfAFloorIsNamedAsUnknown) {
    const fs::path data = copyOfData();
    const fs::path floor = data / "levels" / "level5.json";
    std::string text = readFile(floor);
    const size_t at = text.find("\"bossPropNum\"");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of bossPropNum with its two quotes. Only the first occurrence is changed,
    // which is why the message speaks of levelList[0].
    text.replace(at, 13, "\"bossPropNun\"");
    std::ofstream(floor, std::ios::binary | std::ios::trunc) << text;

    const RunResult r = run({"--check-data", data.string()});
    EXPECT_EQ(r.code, 1);
    // The output is compared whole, so the checker may report the misspelt name only, without a
    // second line for the field that is now absent.
    EXPECT_EQ(r.out, floor.string() +
                         ": levelList[0].bossPropNun: unknown field, not one of bossId, bossName, bossLevel, "
                         "bossModel, bossPropNum\n");
}

TEST_F(DataCheckRun, AFolderAsTheSaveIsNamedWithWhy) {
    const fs::path folder = dir_ / "a-folder";
    fs::create_directory(folder);
    const RunResult r = run({"--headless", "--save", folder.string(), "--frames", "1"});
    EXPECT_EQ(r.code, 2);
    // Both streams are searched together, so the test does not fix which of them carries the
    // message.
    EXPECT_NE((r.out + r.err).find("cannot open save store " + folder.string() +
                                   ": it is a folder, not a file; nothing will be saved"),
              std::string::npos)
        << r.out << r.err;
}

TEST_F(DataCheckRun, AFifoInPlaceOfATableOrTheScriptEndsTheRunWithOneLine) {
    const fs::path data = copyOfData();
    const fs::path table = data / "divine.json", fifo = dir_ / "script.fifo";
    fs::remove(table);
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here. A
    // program that simply opened the file would hang until the time limit and exit with 124, which
    // none of the rows accepts.
    ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::vector<std::string> args;
        // The same unreadable table gives 1 from the checker, whose job is to report bad data, and
        // 2 from the game, which cannot start with it.
        int code;
        std::string line;
    } cases[] = {
        {"the checker", {"--check-data", data.string()}, 1, "cannot read " + table.string() + ": it is a FIFO, not a file"},
        {"the game", {"--headless", "--save", save_, "--data", data.string(), "--floor", "1", "--autoplay"}, 2,
         "cannot read " + table.string() + ": it is a FIFO, not a file"},
        {"a script", {"--headless", "--save", save_, "--scene", "demo", "--script", fifo.string()}, 2,
         "cannot read script " + fifo.string() + ": it is a FIFO, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.line), std::string::npos) << r.out << r.err;
    }
}

// Finding both prop.json and level9.json in the output shows that the checker goes on past the
// first missing file. The folder is passed in the joined form with an equals sign, which
// --check-data has to accept as well.
TEST_F(DataCheckRun, AFolderWithoutTablesFailsOnEveryFile) {
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty);
    const RunResult r = run({"--check-data=" + empty.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("prop.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level9.json"), std::string::npos) << r.out;
}
