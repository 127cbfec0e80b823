// A battle in a world that is never drawn (a headless run) plays the same game as one that is:
// the bot's summary, and at every second the game's numbers, every block, bullet and orb where
// it is, every text and every monster's and hero's body, are the same; only the particles,
// labels' places, turned glows and the bodies' vertices are left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TextResources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/battle/AutoPlayer.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/ExpController.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/foundation/PassData.h"
#include "game/scenes/GameScene.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// What the game's rules hold at a moment, as text: the controller's numbers, where every
// collider (blocks, the boss, bullets, the character) and every orb is, the blocks' health, and
// every text on screen or on a block.
// The renderer of a monster's or the hero's rigged body ("EnemyModel" over "enemy" + k,
// "playerModel" over "body"), or nullptr.
const eng::MeshRenderer* rigBody(const eng::GameObject& o) {
    const eng::GameObject* parent = o.transform().parent();
    if (!parent) return nullptr;
    const bool body = parent->name() == "EnemyModel" || (parent->name() == "playerModel" && o.name() == "body");
    return body ? o.GetComponent<eng::MeshRenderer>() : nullptr;
}

std::string gameState(const eng::World& w) {
    std::ostringstream s;
    s.precision(9);
    const GameController* gc = GameController::instance();
    s << "t " << w.time().time << " state " << int(gc->gameState) << " boss " << int(gc->bossState) << " damage "
      << gc->bulletDamage << " rate " << gc->firingRate << " range " << gc->bulletRange << " merit " << gc->mTitleExp
      << " bosses " << gc->enemyId << " guns " << gc->ejectorCount << " rival " << gc->rankTitleExp << "\n";
    for (const auto& o : w.allObjects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        const bool collides = o->GetComponent<eng::Collider>() != nullptr;
        const ExpController* orb = o->GetComponent<ExpController>();
        if (collides || orb) {
            const eng::Vec3 p = o->transform().position();
            s << o->name() << " " << p.x << " " << p.y << " " << p.z;
            if (const Prop* block = o->GetComponent<Prop>()) s << " health " << block->health;
            s << "\n";
        }
        if (const auto* text = o->GetComponent<eng::Text>()) s << o->name() << " reads " << text->text() << "\n";
        if (const auto* label = o->GetComponent<eng::TextMesh>()) s << o->name() << " shows " << label->text << "\n";
        if (rigBody(*o)) s << o->name() << " has a body\n";
    }
    return s.str();
}

struct Played {
    std::vector<std::string> states;  // one a second of game time
    std::string summary;
    int mostParticles = 0;  // the most live particles seen at a second
    int bodies = 0;         // rigged bodies seen, at the seconds
    int bodyVertices = 0;   // their vertices
};

Played play(bool drawn, int floor, std::uint64_t seed, const std::string& savePath) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath + suffix);
    EXPECT_TRUE(eng::KeyValueStore::openShared(savePath));
    eng::Random::seed(seed);
    Played out;
    {
        eng::World world;
        world.setDrawn(drawn);
        registerGameScene(world);
        world.CreateGameObject(PassData::objectName)->AddComponent<PassData>()->SelectLevel = floor - 1;
        world.LoadSceneNow(kGameSceneName);
        auto* bot = world.CreateGameObject("AutoPlayer")->AddComponent<AutoPlayer>();
        bot->maxGameSeconds = 600;
        bot->report.floor = floor;
        bot->report.seed = seed;
        while (!world.quitRequested()) {
            eng::MainThreadQueue::drain();
            world.step(kStep);
            if (world.time().frameCount % 60 == 0) {
                out.states.push_back(gameState(world));
                int particles = 0;
                for (const auto* ps : world.FindObjectsOfType<eng::ParticleSystem>()) particles += ps->particleCount();
                out.mostParticles = std::max(out.mostParticles, particles);
                for (const auto& o : world.allObjects())
                    if (const eng::MeshRenderer* body = o->isDestroyed() ? nullptr : rigBody(*o)) {
                        ++out.bodies;
                        out.bodyVertices += body->mesh ? body->mesh->vertexCount() : 0;
                    }
            }
        }
        out.summary = bot->report.toJson();
    }
    eng::KeyValueStore::shared().close();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath + suffix);
    return out;
}

TEST(UndrawnBattle, PlaysTheSameGameAsADrawnOneLeavingOutOnlyTheLook) {
    eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
    eng::AudioDevice::open(true);
    const std::string save =
        (std::filesystem::temp_directory_path() / ("undrawn-battle-" + std::to_string(::getpid()) + ".sqlite")).string();
    // A floor won (floor 1, seed 11) and one lost after its first boss (floor 5, seed 7), as the
    // table of summaries has them.
    struct Case {
        int floor;
        std::uint64_t seed;
        const char* result;
    };
    for (const Case c : {Case{1, 11, "win"}, Case{5, 7, "dead"}}) {
        const int floor = c.floor;
        const Played drawn = play(true, floor, c.seed, save);
        const Played undrawn = play(false, floor, c.seed, save);
        EXPECT_GT(drawn.mostParticles, 100) << "floor " << floor << ": a drawn battle shows particles";
        EXPECT_EQ(undrawn.mostParticles, 0) << "floor " << floor;
        // The hero stands from the start and a monster rides on some blocks and is every boss.
        EXPECT_GT(drawn.bodies, int(drawn.states.size())) << "floor " << floor;
        EXPECT_GT(drawn.bodyVertices, 1000 * drawn.bodies) << "floor " << floor << ": a drawn body is a model";
        EXPECT_EQ(undrawn.bodies, drawn.bodies) << "floor " << floor;
        EXPECT_EQ(undrawn.bodyVertices, 0) << "floor " << floor << ": nothing shows an undrawn body";
        EXPECT_NE(drawn.summary.find("\"result\":\"" + std::string(c.result) + "\""), std::string::npos)
            << drawn.summary;
        EXPECT_EQ(undrawn.summary, drawn.summary) << "floor " << floor;
        ASSERT_EQ(undrawn.states.size(), drawn.states.size()) << "floor " << floor;
        for (size_t i = 0; i < drawn.states.size(); ++i)
            ASSERT_EQ(undrawn.states[i], drawn.states[i]) << "floor " << floor << ", second " << i + 1;
    }
}

}  // namespace
