#pragma once
// The game's scenes under the fixed-step driver, with a fresh save store, the shipped data
// tables, the silent sound backend, a seeded random source, a recording host transport and the
// wall clock pinned (the stored timers read it).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HostTransport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/RecordingTransport.h"
#include "engine/platform/TextResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/PlayerStorage.h"
#include "game/platform/RuntimePlatform.h"
#include "game/scenes/SceneCatalog.h"

namespace menu_test {

// Every object whose name, or whose path's end ("PanelLevel/btnStart"), matches.
inline bool pathEndsWith(const eng::GameObject& object, std::string_view path) {
    const eng::GameObject* at = &object;
    while (true) {
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->transform().parent();
    }
}

// Collects warnings and errors while alive.
class Problems {
public:
    Problems() {
        previous_ = eng::Debug::setSink([this](eng::LogLevel level, std::string_view text) {
            if (level != eng::LogLevel::Info) lines.emplace_back(text);
        });
    }
    ~Problems() { eng::Debug::setSink(std::move(previous_)); }
    Problems(const Problems&) = delete;
    Problems& operator=(const Problems&) = delete;
    std::vector<std::string> lines;

private:
    eng::Debug::Sink previous_;
};

class MenuScenes : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        savePath_ = std::filesystem::temp_directory_path() /
                    ("menu-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".sqlite");
        std::filesystem::remove(savePath_);
        ASSERT_TRUE(eng::KeyValueStore::openShared(savePath_.string()));
        eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
        eng::AudioDevice::open(true);
        eng::Random::seed(11);
        now_ = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        eng::Clock::setOverride(now_);
        RuntimePlatform::set(RuntimePlatformKind::WindowsEditor);
        host = &eng::RecordingTransport::install();
        world = std::make_unique<eng::World>();
        registerGameScenes(*world);
    }

    void TearDown() override {
        world.reset();
        eng::MainThreadQueue::drain();
        eng::HostTransport::setCurrent(nullptr);
        eng::HostTransport::setReceiver({});
        eng::Clock::setOverride(std::nullopt);
        RuntimePlatform::set(RuntimePlatformKind::WindowsEditor);
        eng::KeyValueStore::shared().close();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath_.string() + suffix);
    }

    PlayerStorage& storage() { return PlayerStorage::Instance(); }

    // Loads the scene and runs its first frame (start-ups).
    void start(const char* scene) {
        ASSERT_TRUE(world->LoadSceneNow(scene));
        step();
    }
    // Frames as the app runs them: work from other threads first, then the frame.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::MainThreadQueue::drain();
            world->step(kFrame);
        }
    }
    void run(float seconds) { step(int(seconds / kFrame + 0.5f)); }
    // The main menu with its divination panel open.
    void openDivination() {
        start("main");
        click("btnQiFu");
        step();
        ASSERT_TRUE(active("PanelDivine"));
    }
    // Moves the wall clock (and with it the stored timers) on.
    void advanceClock(int seconds) {
        now_ += std::chrono::seconds(seconds);
        eng::Clock::setOverride(now_);
    }

    // The host's answer, handed over at the next frame as the host's replies are.
    void hostReply(const std::string& key) {
        eng::HostTransport::deliver(key);
        eng::MainThreadQueue::drain();
    }
    std::vector<std::string> sentKeys() const {
        std::vector<std::string> keys;
        for (const auto& m : host->sent()) keys.push_back(m.key);
        return keys;
    }

    std::vector<eng::GameObject*> matching(std::string_view path, bool includeInactive = false) const {
        std::vector<eng::GameObject*> out;
        for (const auto& o : world->allObjects())
            if (!o->isDestroyed() && (includeInactive || o->activeInHierarchy()) && pathEndsWith(*o, path))
                out.push_back(o.get());
        return out;
    }
    eng::GameObject* find(std::string_view path) const {
        auto all = matching(path, true);
        return all.empty() ? nullptr : all.front();
    }
    bool active(std::string_view path) const { return !matching(path).empty(); }
    // Clicks the active, interactable button; fails the test when there is none.
    void click(std::string_view path) {
        for (eng::GameObject* o : matching(path))
            if (auto* b = o->GetComponent<eng::Button>(); b && b->click()) return;
        ADD_FAILURE() << "no clickable button " << path;
    }
    std::string text(std::string_view path) const {
        for (eng::GameObject* o : matching(path, true))
            if (auto* t = o->GetComponent<eng::Text>()) return t->text();
        return "<no text " + std::string(path) + ">";
    }
    template <class T>
    T* component(std::string_view path) const {
        eng::GameObject* o = find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<eng::World> world;
    eng::RecordingTransport* host = nullptr;

private:
    std::filesystem::path savePath_;
    std::chrono::system_clock::time_point now_;
    static inline int counter_ = 0;
};

}  // namespace menu_test
