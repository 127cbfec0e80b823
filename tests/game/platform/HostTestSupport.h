#pragma once
// A world with a bridge, a recording of the events the bridge can trigger, and the debug log.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/foundation/EventCenter.h"
#include "game/platform/AndroidSdk.h"

namespace host_test {

// Counts the three advert events and the host's going to the background while alive.
class EventTally {
public:
    static inline const std::vector<std::string> names{"divineSuccess", "getAllSuccess", "reviveSuccess",
                                                       "appBackground"};

    EventTally() {
        for (const std::string& n : names)
            EventCenter::Instance().AddEventListener(n, EventListener(this, n.c_str(), [this, n](const EventInfo&) {
                                                         ++counts[n];
                                                     }));
    }
    ~EventTally() {
        for (const std::string& n : names)
            EventCenter::Instance().RemoveEventListener(n, EventListener(this, n.c_str(), nullptr));
    }
    EventTally(const EventTally&) = delete;
    EventTally& operator=(const EventTally&) = delete;

    int total() const {
        int t = 0;
        for (const auto& [name, n] : counts) t += n;
        return t;
    }
    std::map<std::string, int> counts;
};

class MenuSpy : public MainMenuReplies {
public:
    void changeSuccess() override { ++changes; }
    void antherSuccess() override { ++anthers; }
    int changes = 0, anthers = 0;
};

class LogLines {
public:
    LogLines() {
        previous_ = eng::Debug::setSink([this](eng::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogLines() { eng::Debug::setSink(std::move(previous_)); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    bool has(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    eng::Debug::Sink previous_;
};

// A world holding one bridge; nothing left waiting in the main-thread queue afterwards.
class BridgeWorld : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::drain();
        world = std::make_unique<eng::World>();
        bridge = world->CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();
    }
    void TearDown() override {
        eng::MainThreadQueue::drain();
        world.reset();
        eng::HostTransport::setReceiver(nullptr);
        eng::HostTransport::setCurrent(nullptr);
        AndroidSdk::mainMenu = nullptr;
    }
    // One frame as the app runs it: work from other threads first.
    void frame(float dt = 1.0f / 60.0f) {
        eng::MainThreadQueue::drain();
        world->step(dt);
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) frame();
    }

    std::unique_ptr<eng::World> world;
    AndroidSdk* bridge = nullptr;
};

}  // namespace host_test
