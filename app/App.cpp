#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "app/BattleLaunch.h"
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/FrameStats.h"
#include "app/GameWindow.h"
#include "app/RunLoop.h"
#include "app/WindowSizeCheck.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TextResources.h"
#include "engine/render/gl/Window.h"
#include "game/content/ContentGallery.h"
#include "game/foundation/JsonTool.h"
#include "game/platform/RuntimePlatform.h"
#include "game/platform/SimulatedHost.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneCatalog.h"
#include "game/scenes/StartScene.h"

namespace {

// Messages meant for the person at the terminal: plain lines on stderr, never dropped by --quiet.
void say(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// Every scene the game can start in, by name.
std::vector<std::pair<std::string, eng::World::SceneBuilder>> sceneCatalog() {
    std::vector<std::pair<std::string, eng::World::SceneBuilder>> catalog = {
        {DemoScene::kName, &DemoScene::build},
        {ContentGallery::kName, &ContentGallery::build},
    };
    // The game's own scenes: the start scene, the menu and the battle.
    for (auto& entry : gameSceneCatalog()) catalog.push_back(std::move(entry));
    return catalog;
}

bool catalogHas(const std::string& name) {
    for (const auto& [n, builder] : sceneCatalog())
        if (n == name) return true;
    return false;
}

// A scripted window run draws a frame for each screenshot, and others at most this often.
constexpr std::chrono::milliseconds kScriptDrawInterval{500};

// Whether a window run draws its coming frame. A script looks at the picture only for a
// screenshot; other frames are drawn now and then in real time for whoever watches, so that a
// long scripted battle runs many times faster than the screen could draw it.
bool drawsFrame(const ScriptRunner* script, const Options& options, std::chrono::steady_clock::duration sinceDrawn) {
    if (!script || !options.screenshotPath.empty()) return true;
    const ScriptCommand* next = script->pending();
    return (next && next->kind == ScriptCommand::Kind::Screenshot) || sinceDrawn >= kScriptDrawInterval;
}

}  // namespace

// Closes the sound device however the run ends.
struct AudioScope {
    explicit AudioScope(bool headless) { eng::AudioDevice::open(headless); }
    ~AudioScope() { eng::AudioDevice::close(); }
    AudioScope(const AudioScope&) = delete;
    AudioScope& operator=(const AudioScope&) = delete;
};

App::App(Options options) : options_(std::move(options)) {}

App::~App() = default;

int App::run() {
    if (std::optional<int> early = begin()) return *early;
    while (frame()) {
    }
    return end();
}

std::optional<int> App::begin() {
    eng::Debug::setQuiet(options_.quiet);
    RuntimePlatform::set(RuntimePlatform::fromOption(options_.platform).value_or(RuntimePlatformKind::WindowsEditor));
    if (std::string problem = BattleLaunch::check(options_); !problem.empty()) {
        say("gongde: " + problem + " " + CommandLine::usageHint());
        return 2;
    }
    // Without a display a plain run still shows the game: the bot plays a floor headless and
    // prints its summary. A run that needs the window (a script, a screenshot, a scene) does not.
    if (!options_.headless && options_.scriptPath.empty() && options_.screenshotPath.empty() &&
        options_.scene.empty() && !eng::Window::displayAvailable()) {
        say("no display found: playing an autoplay demo headless");
        options_.headless = true;
        options_.autoplay = true;
        // The bot's progress is not the player's: unless told where, it plays on a save of its own.
        if (options_.savePath.empty()) options_.savePath = demoSave_.path();
    }
    if (BattleLaunch::wanted(options_)) battle_ = std::make_unique<BattleLaunch>(options_);
    const std::optional<std::uint64_t> seed = battle_ ? battle_->seed() : options_.seed;
    if (seed) eng::Random::seed(*seed);
    // The desktop has no phone host: a stand-in answers the game's messages.
    eng::HostTransport::setCurrent(
        std::make_unique<SimulatedHost>(parseHostAnswer(options_.hostAnswer).value_or(HostAnswer::overlay)));
    if (options_.headless && !options_.screenshotPath.empty()) {
        say("--screenshot needs a window: leave out --headless");
        return 2;
    }
    eng::TextResources::setDataDir(options_.dataDir);
    // The game cannot run on broken tables: the first load error ends it with its one line.
    JsonTool::exitOnLoadError();
    // A save file that cannot be opened is a mistake in the command line; storage the browser
    // refuses is not, and the page plays on without saving (the store has said so).
    if (!options_.savePath.empty() && !eng::KeyValueStore::openShared(options_.savePath) &&
        eng::KeyValueStore::pathIsAFile()) {
        say("cannot open the save store at " + options_.savePath);
        return 2;
    }
    std::optional<Script> script;
    if (!options_.scriptPath.empty()) {
        Script::Parsed parsed = Script::load(options_.scriptPath);
        if (!parsed.script) {
            say(parsed.error);
            return 2;
        }
        script = std::move(parsed.script);
    }
    std::string scene;
    if (!chooseScene(scene)) return 2;

    if (!options_.headless) {
        if (!eng::Window::displayAvailable()) {
            say("no display found (set DISPLAY or use --headless)");
            return 1;
        }
        std::string error;
        window_ = GameWindow::open(options_.windowWidth, options_.windowHeight, &error);
        if (!window_) {
            say(error.empty() ? "the window could not be opened" : error);
            return 1;
        }
        window_->renderer().setMultisampling(options_.msaa);
        for (const std::string& warning : WindowSizeCheck::warnings({options_.windowWidth, options_.windowHeight},
                                                                    WindowSizeCheck::usableScreen()))
            say(warning);
    }
    // Finding and opening the sound device can take a tenth of a second. The loading screen plays
    // nothing, so a window that starts on it opens the device once its first frame is shown
    // (windowFrame), still seconds before the menu's tunes are made; any other start scene may
    // play or make sounds while it is built, and gets the device first.
    if (options_.headless || scene != kStartSceneName) audio_ = std::make_unique<AudioScope>(options_.headless);
    world_ = std::make_unique<eng::World>();
    eng::World& world = *world_;
    // Nothing will ever draw a headless run's world: what only the picture shows is left out of
    // it (particles, labels placed and faded, glows turned to the camera), and the game's rules
    // play as in a window.
    if (!window_) world.setDrawn(false);
    for (auto& [name, builder] : sceneCatalog()) world.registerScene(name, std::move(builder));

    if (script) {
        ScriptRunner::Screenshooter shoot;
        if (window_) {
            eng::GLRenderer* renderer = &window_->renderer();
            shoot = [renderer](const std::string& path, std::string* error) {
                if (renderer->screenshot(path)) return true;
                *error = "no PNG written (see the warning above)";
                return false;
            };
        }
        script_ = std::make_unique<ScriptRunner>(std::move(*script), std::move(shoot));
    }
    if (window_) {
        eng::Window& win = window_->window();
        // Only a player's own run is steered by the pointer and pauses when the window goes out
        // of sight: a script makes its presses and its loss of focus itself, and the bot plays
        // on through presses of its own.
        win.setTakesPlayerInput(!script_ && !options_.autoplay && options_.screenshotPath.empty());
        world.input().setScreenSize({float(win.width()), float(win.height())});
        world.setRenderer(&window_->renderer());
    }
    startScene(world, scene);
    last_ = Clock::now();
    drawn_ = last_ - kScriptDrawInterval;
    return std::nullopt;
}

int App::end() {
    if (!world_) return exitCode_.value_or(0);
    const int code = exitCode_ ? *exitCode_ : finish(*world_, shotTaken_);
    if (window_ && options_.reportFps) say(stats_.summary());
    world_->setRenderer(nullptr);
    if (battle_)
        if (std::optional<std::string> line = battle_->summary()) {
            std::printf("%s\n", line->c_str());
            std::fflush(stdout);
        }
    world_.reset();
    audio_.reset();
    window_.reset();
    return code;
}

bool App::chooseScene(std::string& scene) const {
    if (!options_.scene.empty()) {
        if (catalogHas(options_.scene)) {
            scene = options_.scene;
            return true;
        }
        std::string known;
        for (const auto& [name, builder] : sceneCatalog()) known += (known.empty() ? "" : ", ") + name;
        say("unknown scene '" + options_.scene + "' (scenes: " + known + ")");
        return false;
    }
    if (battle_)
        scene = kGameSceneName;
    else
        scene = catalogHas(kStartSceneName) ? kStartSceneName : DemoScene::kName;
    return true;
}

void App::startScene(eng::World& world, const std::string& scene) {
    if (battle_) battle_->beforeLoad(world);
    world.LoadSceneNow(scene);
    if (battle_) battle_->afterLoad(world);
}

bool App::boundReached(const eng::World& world) const {
    const eng::Time& t = world.time();
    if (options_.maxFrames && t.frameCount >= *options_.maxFrames) return true;
    return options_.maxSeconds && t.time + 1e-6 >= *options_.maxSeconds;
}

bool App::beforeFrame(eng::World& world) {
    eng::MainThreadQueue::drain();
    if (script_) script_->beforeFrame(world);
    return !world.quitRequested();
}

bool App::frame() {
    if (!world_ || exitCode_) return false;
    return window_ ? windowFrame() : headlessFrame();
}

bool App::headlessFrame() {
    eng::World& world = *world_;
    if (world.quitRequested() || boundReached(world) || !beforeFrame(world)) return false;
    world.step(kFixedStep);
    return !world.quitRequested() && !boundReached(world);
}

bool App::drawsNextFrame() const {
    return window_ && drawsFrame(script_.get(), options_, Clock::now() - drawn_);
}

bool App::windowFrame() {
    eng::World& world = *world_;
    if (world.quitRequested() || boundReached(world)) return false;
    const Clock::time_point frameStart = Clock::now();
    eng::Window& win = window_->window();
    win.pollEvents(world);
    if (world.quitRequested() || !beforeFrame(world)) return false;
    const int target = world.time().targetFrameRate;
    // A script steps the window as it steps headless, a fixed step a frame as fast as
    // frames are drawn, so that it sees the same game at the same game time on any machine.
    // The first frame has no previous one to measure against, nor has a frame after the window
    // was out of sight: the time away is not play.
    const double sinceLast = std::chrono::duration<double>(frameStart - last_).count();
    const bool noGap = world.time().frameCount == 0 || world.input().focusLossQueued();
    const float dt = script_ ? kFixedStep : noGap ? 1.0f / float(target > 0 ? target : 60) : float(sinceLast);
    last_ = frameStart;
    const bool draw = drawsFrame(script_.get(), options_, frameStart - drawn_);
    if (draw) drawn_ = frameStart;
    world.setRenderer(draw ? &window_->renderer() : nullptr);
    world.step(dt);  // renders and shows the frame
    if (!audio_) audio_ = std::make_unique<AudioScope>(false);
    if (options_.reportFps && world.time().frameCount > 1)
        stats_.add(sinceLast, std::chrono::duration<double>(Clock::now() - frameStart).count());

    if (!options_.screenshotPath.empty() && world.time().time + 1e-6 >= options_.afterSeconds) {
        shotTaken_ = true;
        if (!window_->renderer().screenshot(options_.screenshotPath)) {
            say("cannot write the screenshot " + options_.screenshotPath);
            exitCode_ = 1;
        }
        return false;
    }
    // The page's frames come from the browser, paced by the display; the desktop paces itself.
    if (target > 0 && !script_ && paceFramesOurselves())
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(1.0 / target)));
    return !world.quitRequested() && !boundReached(world);
}

int App::finish(const eng::World& world, bool screenshotTaken) const {
    if (script_ && !script_->finished() && !screenshotTaken) {
        const ScriptCommand* pending = script_->pending();
        const std::string why = world.quitRequested() ? "the game quit" : "the run reached its --frames/--max-seconds bound";
        say((pending ? script_->script().where(*pending) : script_->script().fileName + ": ") + why +
            " before this line was done");
        return 1;
    }
    return world.quitRequested() ? world.exitCode() : 0;
}
