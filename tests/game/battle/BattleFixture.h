#pragma once
// The battle scene under the fixed-step driver, with a fresh save store, the shipped data
// tables, the silent sound backend and a seeded random source.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextResources.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle_ui/UIGame.h"
#include "game/scenes/GameScene.h"

class BattleScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        savePath_ = std::filesystem::temp_directory_path() /
                    ("battle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".sqlite");
        std::filesystem::remove(savePath_);
        ASSERT_TRUE(eng::KeyValueStore::openShared(savePath_.string()));
        eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
        eng::AudioDevice::open(true);
        eng::Random::seed(seed());
        world = std::make_unique<eng::World>();
        registerGameScene(*world);
    }

    void TearDown() override {
        world.reset();
        eng::KeyValueStore::shared().close();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath_.string() + suffix);
    }

    virtual std::uint64_t seed() const { return 7; }

    // Loads the scene and runs its start-ups (the first frame).
    void start() {
        ASSERT_TRUE(world->LoadSceneNow(kGameSceneName));
        step();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->step(kFrame);
    }
    void run(float seconds) { step(int(seconds / kFrame + 0.5f)); }

    GameController& gc() { return *GameController::instance(); }
    EnemyManager& spawner() { return *EnemyManager::instance; }
    PlayerCol& player() { return *PlayerCol::instance; }
    UIGame& hud() { return *UIGame::instance(); }

    // Stops the rounds and clears the lane, so that a test places its own blocks.
    void quietLane() {
        spawner().StopAllCoroutines();
        spawner().CancelInvoke();
        for (eng::GameObject* child : spawner().transform().children()) eng::Destroy(child);
        spawner().createPropCount = 0;
        spawner().thisRoundPropCount = 1000;  // a round that never ends by itself
        step();
    }

    // A block from the scene's template with a given prop and health, at a lane position.
    Prop* placeBlock(const BallsEntity& b, int health, eng::Vec3 at, const std::string& name = "prop900") {
        eng::GameObject* block = world->Instantiate(spawner().sProp, spawner().gameObject());
        block->setName(name);
        block->transform().setLocalPosition(at);
        Prop* prop = block->GetComponent<Prop>();
        prop->setPropInfo(b, health);
        return prop;
    }

    eng::GameObject* find(const std::string& name) { return world->Find(name); }

    std::unique_ptr<eng::World> world;

private:
    std::filesystem::path savePath_;
    static inline int counter_ = 0;
};
