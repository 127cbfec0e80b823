#pragma once
// The battle scene under the fixed-step driver, as the app runs it (work handed to the main
// thread is taken before each frame), with a fresh save store, the shipped data tables, the
// silent sound backend, a seeded random source and a host that records what it is sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/RecordingTransport.h"
#include "engine/platform/TextResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/EventCenter.h"
#include "game/scenes/GameScene.h"

class PanelScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        savePath_ = std::filesystem::temp_directory_path() /
                    ("panel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".sqlite");
        std::filesystem::remove(savePath_);
        ASSERT_TRUE(eng::KeyValueStore::openShared(savePath_.string()));
        eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
        eng::AudioDevice::open(true);
        eng::Random::seed(3);
        eng::MainThreadQueue::drain();
        host = &eng::RecordingTransport::install();
        world = std::make_unique<eng::World>();
        registerGameScene(*world);
        ASSERT_TRUE(DataManager::Instance().init());
    }

    void TearDown() override {
        world.reset();
        eng::MainThreadQueue::drain();
        eng::HostTransport::setReceiver(nullptr);
        eng::HostTransport::setCurrent(nullptr);
        eng::KeyValueStore::shared().close();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath_.string() + suffix);
    }

    // Loads the scene, runs its start-ups and clears the lane so that a test places its own
    // blocks: no rounds, no opening formation.
    void start() {
        ASSERT_TRUE(world->LoadSceneNow(kGameSceneName));
        step();
        spawner().StopAllCoroutines();
        spawner().CancelInvoke();
        for (eng::GameObject* child : spawner().transform().children()) eng::Destroy(child);
        spawner().createPropCount = 0;
        spawner().thisRoundPropCount = 1000;
        step();
        ASSERT_EQ(gc().gameState, GAMESTATE::BEGIN);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::MainThreadQueue::drain();
            world->step(kFrame);
        }
    }
    void run(float seconds) { step(int(seconds / kFrame + 0.5f)); }

    // The host's answer to an advert, as it arrives on the phone.
    void hostReplies(const std::string& key) {
        eng::HostTransport::deliver(key);
        step();
    }

    GameController& gc() { return *GameController::instance(); }
    EnemyManager& spawner() { return *EnemyManager::instance; }
    PlayerCol& player() { return *PlayerCol::instance; }
    UIGame& hud() { return *UIGame::instance(); }

    // A block from the scene's template with a given prop and health, at a lane position.
    Prop* placeBlock(const BallsEntity& b, int health, eng::Vec3 at, const std::string& name) {
        eng::GameObject* block = world->Instantiate(spawner().sProp, spawner().gameObject());
        block->setName(name);
        block->transform().setLocalPosition(at);
        Prop* prop = block->GetComponent<Prop>();
        prop->setPropInfo(b, health);
        return prop;
    }

    eng::GameObject* child(eng::GameObject* parent, const std::string& path) {
        eng::GameObject* o = parent ? parent->Find(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string textOf(eng::GameObject* parent, const std::string& path) {
        eng::GameObject* o = child(parent, path);
        auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : "(no text)";
    }
    bool click(eng::GameObject* parent, const std::string& path) {
        eng::GameObject* o = child(parent, path);
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->click();
    }
    // The clip last played on an effect channel.
    static std::string lastClip(eng::AudioSource* channel) {
        return channel && channel->clip ? channel->clip->name() : "";
    }
    int sentCount(const std::string& key) const {
        int n = 0;
        for (const eng::SentHostMessage& m : host->sent()) n += m.key == key && m.args.empty();
        return n;
    }
    static size_t listeners(const std::string& event) { return EventCenter::Instance().listenerCount(event); }

    // A prop-table row with the given effect flag and level.
    static PropEntity row(int rate, int damage, int range, int level) {
        PropEntity p;
        p.propName = "测试";
        p.propType = rate + damage + range > 0 ? 1 : 0;
        p.propAddRate = rate;
        p.propAddDamage = damage;
        p.propAddRange = range;
        p.propLevel = level;
        return p;
    }

    std::unique_ptr<eng::World> world;
    eng::RecordingTransport* host = nullptr;

private:
    std::filesystem::path savePath_;
    static inline int counter_ = 0;
};
