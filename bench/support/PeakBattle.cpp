#include "support/PeakBattle.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TextResources.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/ExpController.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/ObjectPooler.h"
#include "game/scenes/GameScene.h"

namespace {

constexpr int kNeverBreaks = 1'000'000'000;
// Lane positions relative to the spawner (which sits at the player's z): where a block or the
// boss is sent back to before it could touch the player.
constexpr float kBlockNear = 4.0f, kBlockFar = 18.0f;
constexpr float kBossNear = 7.0f, kBossFar = 19.0f;

bool hasPrefix(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

BallsEntity bookOfLevel(int level) {
    return EnemyManager::makeBallsEntity(level, BALLSTYPE::BOOK_DAMAGE);
}

}  // namespace

PeakBattle::PeakBattle(const std::filesystem::path& storeDir, std::uint64_t seed) {
    std::filesystem::create_directories(storeDir);
    savePath_ = storeDir / "peak-battle.sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath_.string() + suffix);
    if (!eng::KeyValueStore::openShared(savePath_.string())) {
        problem_ = "cannot open the save store " + savePath_.string();
        return;
    }
    eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
    eng::AudioDevice::open(true);
    eng::Random::seed(seed);
    world_ = std::make_unique<eng::World>();
    registerGameScene(*world_);
    if (!world_->LoadSceneNow(kGameSceneName)) {
        problem_ = "no battle scene";
        return;
    }
    frames(30);  // start-ups, the opening formation's delay
    buildFight();
}

PeakBattle::~PeakBattle() {
    world_.reset();
    eng::KeyValueStore::shared().close();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath_.string() + suffix);
}

void PeakBattle::buildFight() {
    GameController* gc = GameController::instance();
    EnemyManager* spawner = EnemyManager::instance;
    PlayerCol* player = PlayerCol::instance;
    if (!gc || !spawner || !player || !ObjectPooler::Instance) {
        problem_ = "the battle scene lacks its controller, spawner, player or pool";
        return;
    }
    // The spawner's rounds stop: the lane holds the fight placed here and nothing else.
    spawner->StopAllCoroutines();
    spawner->CancelInvoke();
    for (eng::GameObject* child : spawner->transform().children()) eng::Destroy(child);
    spawner->createPropCount = 0;
    spawner->thisRoundPropCount = 1'000'000;
    frame();

    // Two more guns from the strongest weapons; then the blessing takes the interval below the
    // books' floor, and the range books have run it to its cap.
    for (int i = 1; i < kGuns; ++i)
        player->addBullet(EnemyManager::makeBallsEntity(GameConst::PROP_LEVEL_COUNT - 1, BALLSTYPE::WEAPON_YITIAN));
    gc->firingRate = kBlessedFiringRate;
    gc->bulletRange = 20;

    for (int i = 0; i < kBlocks; ++i) {
        eng::GameObject* block = world_->Instantiate(spawner->sProp, spawner->gameObject());
        block->setName("prop" + std::to_string(900 + i));
        // Every other block stands in the line of fire of one of the guns.
        const float x = i % 2 == 0 ? -1.0f + float(i % 3) : -4.0f + 8.0f * float(i) / float(kBlocks);
        const float z = kBlockNear + (kBlockFar - kBlockNear) * float(i) / float(kBlocks);
        block->transform().setLocalPosition({x, 0, z});
        Prop* prop = block->GetComponent<Prop>();
        prop->setPropInfo(bookOfLevel(i % GameConst::PROP_LEVEL_COUNT), kNeverBreaks);
        blocks_.push_back(prop);
    }

    // The boss of the first round, past its entrance.
    spawner->createBoss();
    eng::GameObject* bossObj = spawner->transform().Find("Boss");
    boss_ = bossObj ? bossObj->GetComponent<Enemy>() : nullptr;
    if (!boss_) {
        problem_ = "the spawner made no boss";
        return;
    }
    frames(int(3.5f / kFrame));  // the boss grows out of the ground; its aura comes
    boss_->CancelInvoke("beginFighting");
    boss_->beginFighting();
    boss_->health = kNeverBreaks;
    boss_->transform().setLocalPosition({0, 1, kBossFar});

    // The player at the top title already: from here on orbs add merit and swap no models.
    if (UIGame* hud = UIGame::instance())
        while (hud->titleLevel < GameConst::TITLE_COUNT - 1 && hud->titleExpTotal > 0)
            hud->addTitleExp(int(hud->titleExpTotal - hud->curExp) + 1);
    while (int(orbs_.size()) < kOrbs) releaseOrb();
    frames(int(4.0f / kFrame));  // pools reach their peak, orbs arrive and are replaced
    problem_ = problem();
}

void PeakBattle::releaseOrb() {
    ObjectPooler* pool = ObjectPooler::Instance;
    eng::GameObject* obj = pool ? pool->GetObj(GAMEOBJ::exp) : nullptr;
    ExpController* orb = obj ? obj->GetComponent<ExpController>() : nullptr;
    if (!orb) return;
    // A small fixed sequence picks the block, so the benchmark needs no random draws of its own.
    orbSeed_ = orbSeed_ * 1664525u + 1013904223u;
    const Prop* from = blocks_[(orbSeed_ >> 16) % blocks_.size()];
    orb->setPos(from->transform().position());
    orbs_.push_back(orb);
}

void PeakBattle::queueFinger() {
    // A finger held on the lower screen, sweeping across it once every two seconds.
    eng::Input& input = world_->input();
    const eng::Vec2 screen = input.screenSize();
    const float phase = float(frame_ % 120) / 120.0f;
    const float x = screen.x * (0.2f + 0.6f * (phase < 0.5f ? phase * 2 : 2 - phase * 2));
    const eng::Vec2 at{x, screen.y * 0.75f};
    if (!fingerDown_) {
        input.queue(eng::Input::EventKind::Down, at);
        fingerDown_ = true;
    } else {
        input.queue(eng::Input::EventKind::Move, at);
    }
}

void PeakBattle::frame() {
    if (!world_) return;
    // What the game's run loop does each frame: the work other threads handed over, then the step.
    eng::MainThreadQueue::drain();
    queueFinger();
    const UIGame* hud = UIGame::instance();
    const float expBefore = hud ? hud->curExp : 0.0f;
    world_->step(kFrame);
    ++frame_;
    if (hud && UIGame::instance() == hud && hud->curExp < expBefore) ++titleSteps_;
    keepLaneFull();
}

void PeakBattle::keepLaneFull() {
    for (Prop* block : blocks_) {
        eng::Transform& t = block->transform();
        eng::Vec3 p = t.localPosition();
        if (p.z < kBlockNear) {
            p.z += kBlockFar - kBlockNear;
            t.setLocalPosition(p);
        }
    }
    if (boss_) {
        eng::Transform& t = boss_->transform();
        eng::Vec3 p = t.localPosition();
        if (p.z < kBossNear) {
            p.z = kBossFar;
            t.setLocalPosition(p);
        }
    }
    if (orbs_.empty()) return;
    // An orb that reached the player went back to the pool; as many new ones take its place.
    stillFlying_.clear();
    for (ExpController* orb : orbs_)
        if (orb->gameObject()->activeInHierarchy()) stillFlying_.push_back(orb);
    orbs_.swap(stillFlying_);
    while (int(orbs_.size()) < kOrbs) releaseOrb();
}

std::string PeakBattle::problem() const {
    if (!problem_.empty()) return problem_;
    const GameController* gc = GameController::instance();
    const PlayerCol* player = PlayerCol::instance;
    if (!gc || !player) return "the battle is gone";
    if (gc->gameState != GAMESTATE::BEGIN) return "the run is not on (state " + std::to_string(int(gc->gameState)) + ")";
    if (gc->bossState != BOSSSTATE::RUN) return "the boss is not running";
    if (int(player->ejectorList.size()) != kGuns) return "the player has " + std::to_string(player->ejectorList.size()) + " guns";
    int blocks = 0;
    for (const Prop* b : blocks_)
        if (b->gameObject()->activeInHierarchy() && !b->isDestroyed()) ++blocks;
    if (blocks != kBlocks) return std::to_string(blocks) + " blocks on the lane";
    const Census c = census();
    if (c.orbs < kOrbs) return std::to_string(c.orbs) + " orbs";
    if (c.bulletsInFlight == 0 || c.effectsAlive == 0) return "no bullets or no hit effects";
    return {};
}

const eng::GameObject* PeakBattle::playerModel() const {
    const PlayerCol* player = PlayerCol::instance;
    if (!player) return nullptr;
    for (const eng::GameObject* child : player->transform().children())
        if (child->name() == "playerModel" && !child->isDestroyed()) return child;
    return nullptr;
}

PeakBattle::Census PeakBattle::census() const {
    Census c;
    if (!world_) return c;
    for (const auto& o : world_->allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroyed()) continue;
        const std::string& name = o->name();
        if (!o->transform().parent()) {
            if (hasPrefix(name, "bullet")) ++c.bulletsInFlight;
            if (hasPrefix(name, "exp")) ++c.orbs;
            if (hasPrefix(name, "hit") || name == "dieEffect") ++c.effectsAlive;
        }
        for (const auto& b : o->components())
            if (auto* ps = dynamic_cast<const eng::ParticleSystem*>(b.get())) c.particles += ps->particleCount();
    }
    if (auto* physics = dynamic_cast<eng::PhysicsSystem*>(world_->system(eng::FramePhase::Triggers)))
        c.colliders = int(physics->colliderCount());
    return c;
}
