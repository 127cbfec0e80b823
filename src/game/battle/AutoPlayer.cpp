#include "game/battle/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle_ui/PanelPropThree.h"
#include "game/battle_ui/UIGame.h"
#include "game/battle_ui/UIGameOver.h"
#include "game/foundation/GameConst.h"
#include "game/platform/AdvertOverlay.h"

namespace {

using Kind = eng::Input::EventKind;

// A block touches the character when their centres are closer than kTouchHalfWidth across
// the lane (half the block's width plus the character's radius); the bot keeps a little more.
constexpr float kTouchHalfWidth = 1.6f;
constexpr float kSafeHalfWidth = kTouchHalfWidth + 0.1f;
// A bullet hits a block when its path passes closer than this to the block's centre.
constexpr float kHitHalfWidth = 1.15f;
// The block's z, relative to the character, at which it touches.
constexpr float kTouchZ = 1.6f;
// Threats further off than this many seconds do not decide where to stand yet.
constexpr float kHorizon = 4.0f;
// A player takes a moment to read a panel before pressing.
constexpr double kReadSeconds = 0.6;
// Where the finger rests on the screen, in design pixels (below the lane's middle).
constexpr float kFingerY = 1500;

eng::Vec2 designToScreen(eng::World& w, eng::Vec2 design) {
    eng::Canvas* canvas = eng::Canvas::main(w);
    return canvas ? canvas->designToScreen(design) : design;
}

eng::Vec2 widgetCentre(eng::World& w, eng::GameObject* widget) {
    const eng::UIRect* rect = widget->GetComponent<eng::UIRect>();
    if (!rect) return designToScreen(w, eng::Vec2(540, 960));
    const eng::Rect r = rect->worldRect();
    return designToScreen(w, r.center());
}

}  // namespace

float AutoPlayer::gain(const BallsEntity& b, const Strength& now) {
    const float v = b.ballsAddValue;
    const float damage = std::max(now.damage, 0.01f);
    switch (b.ballsType) {
        case BALLSTYPE::BOOK_DAMAGE: {
            if (v <= 0) return 1;
            // Hits are rounded up: half the worth is the next whole hit, half the long run.
            const float hitNow = std::ceil(damage), hitThen = std::ceil(damage + v);
            return 0.5f * hitThen / hitNow + 0.5f * (damage + v) / damage;
        }
        case BALLSTYPE::BOOK_RATE:
            if (v <= 0) return 1;
            return now.firingRate / std::max(std::max(now.firingRate - v, 0.15f), 0.01f);
        case BALLSTYPE::BOOK_RANGE:
            // A longer reach buys firing time at every block.
            if (v <= 0) return 1;
            return 1 + 0.5f * (std::min(now.range + v, 20.0f) - now.range) / std::max(now.range - 1.6f, 1.0f);
        case BALLSTYPE::EMEMY:
            return 1;
        default: {
            // A weapon: its damage bonus, and another gun while there is room for one.
            const int L = std::clamp(b.ballsLevel, 0, GameConst::PROP_LEVEL_COUNT - 1);
            const float bonus = 0.5f * std::ceil(damage + GameConst::propWeaponAddDamage[size_t(L)]) / std::ceil(damage) +
                                0.5f * (damage + GameConst::propWeaponAddDamage[size_t(L)]) / damage;
            const float guns = float(std::max(now.guns, 1));
            return bonus * (now.guns < 3 ? (guns + 1) / guns : 1.0f);
        }
    }
}

float AutoPlayer::propValue(const BallsEntity& b, const Strength& now) {
    // Every block pays at least one orb; a monster block pays its orb count.
    const float orbs = b.ballsType == BALLSTYPE::EMEMY ? std::max(b.ballsAddValue, 1.0f) : 1.0f;
    return 0.5f + 0.15f * orbs + 8 * (gain(b, now) - 1);
}

namespace {

// A block as every place's score reads it: what laneScore works out from it that does not
// depend on the place, worked out once for all the places scored in a frame.
struct SeenBlock {
    float x = 0, z = 0;
    float fromDistance = 0;  // across the lane from where the character is
    float contact = 0;       // seconds until it touches; zero while it is level with the character
    float arrives = 0;       // the same, below zero once it is level
    float inRange = 0;       // seconds until the guns reach it
    float health = 0;
    float value = 0;
};

// The blocks of a frame for the places scored from one spot, in storage kept from frame to
// frame: the bot scores 33 places every frame.
struct LaneField {
    std::vector<SeenBlock> ahead;       // those not yet past the character, in the spawner's order
    std::vector<const SeenBlock*> near;  // those of ahead that the way to one of the places may cross
    std::vector<float> dps;             // the guns' damage per second by the number that hit
    std::vector<const SeenBlock*> column;

    // reach: the most that `travel + 0.35` comes to at any of the places to be scored.
    void prepare(const std::vector<AutoPlayer::Threat>& threats, const AutoPlayer::Firepower& fire, float from,
                 float reach) {
        ahead.clear();
        near.clear();
        for (const AutoPlayer::Threat& t : threats) {
            if (t.z < -kTouchZ) continue;  // gone past the character
            const float arrives = (t.z - kTouchZ) / fire.laneSpeed;
            ahead.push_back({t.x, t.z, std::abs(t.x - from), std::max(0.0f, arrives), arrives,
                             std::max(0.0f, (t.z - fire.range) / fire.laneSpeed), float(t.health), t.value});
        }
        // Only a block that touches before the character gets anywhere, and that is not straight
        // in front of where it stands, can be crossed on the way (see score).
        for (const SeenBlock& b : ahead)
            if (b.contact < reach && 0 < b.fromDistance - 0.05f) near.push_back(&b);
        dps.clear();
        for (size_t hits = 0; hits <= fire.gunOffsets.size(); ++hits)
            dps.push_back(float(hits) * fire.damagePerHit / std::max(fire.firingRate, 0.01f));
    }

    float score(const AutoPlayer::Firepower& fire, float x, float from, float travel) {
        const float lo = std::min(x, from), hi = std::max(x, from);
        float danger = 0, value = 0;
        for (const SeenBlock* t : near) {
            // Crossing in front of a block that is about to arrive, or beside one: the way there
            // passes closer to it than both where the character is and where it goes.
            const float nearest = std::abs(t->x - std::clamp(t->x, lo, hi));
            if (t->contact < travel + 0.35f && nearest < kSafeHalfWidth && nearest < t->fromDistance - 0.05f &&
                std::abs(t->x - x) >= kSafeHalfWidth)
                danger += 2 + (kHorizon - t->contact);
        }
        column.clear();
        for (const SeenBlock& t : ahead)
            if (std::abs(t.x - x) < kSafeHalfWidth) column.push_back(&t);
        std::sort(column.begin(), column.end(), [](const SeenBlock* a, const SeenBlock* b) { return a->z < b->z; });

        // The guns work through the blocks in the character's way nearest first; one that cannot
        // be broken before it arrives kills, and shields the ones behind it.
        float freeAt = travel;
        bool shielded = false;
        for (const SeenBlock* t : column) {
            size_t hits = 0;
            for (float g : fire.gunOffsets)
                if (std::abs(x + g - t->x) < kHitHalfWidth) ++hits;
            const float dps = this->dps[hits];
            bool broken = false;
            if (!shielded && dps > 0 && t->arrives > 0) {
                const float breakAt = std::max(freeAt, t->inRange) + t->health / dps + 0.15f;
                if (breakAt < t->arrives - 0.1f) {
                    broken = true;
                    freeAt = breakAt;
                    value += t->value / (1 + 0.15f * breakAt);
                }
            }
            if (!broken) {
                if (hits > 0) shielded = true;
                if (t->arrives < kHorizon) danger += 2 + (kHorizon - t->arrives);
            }
        }
        return value - 60 * danger - 0.03f * std::abs(x - from);
    }
};

float travelTime(float x, float from, float steerSpeed) { return std::abs(x - from) / std::max(steerSpeed, 0.1f); }

// One field kept per thread for both questions the bot asks, so its vectors are allocated once.
LaneField& keptLaneField() {
    static thread_local LaneField field;
    return field;
}

}  // namespace

float AutoPlayer::laneScore(const std::vector<Threat>& threats, const Firepower& fire, float x, float from,
                            float steerSpeed) {
    LaneField& field = keptLaneField();
    const float travel = travelTime(x, from, steerSpeed);
    field.prepare(threats, fire, from, travel + 0.35f);
    return field.score(fire, x, from, travel);
}

float AutoPlayer::chooseLane(const std::vector<Threat>& threats, const Firepower& fire, float from, float minX,
                             float maxX, float steerSpeed) {
    constexpr int kSteps = 32;
    std::array<float, kSteps + 1> places{}, travel{};
    float reach = -std::numeric_limits<float>::infinity();
    for (int i = 0; i <= kSteps; ++i) {
        places[size_t(i)] = minX + (maxX - minX) * float(i) / float(kSteps);
        travel[size_t(i)] = travelTime(places[size_t(i)], from, steerSpeed);
        reach = std::max(reach, travel[size_t(i)] + 0.35f);
    }
    // What each place's score reads of the blocks, once for all of them: laneScore's numbers.
    LaneField& field = keptLaneField();
    field.prepare(threats, fire, from, reach);
    float best = from, bestScore = -1e9f;
    for (int i = 0; i <= kSteps; ++i) {
        const float s = field.score(fire, places[size_t(i)], from, travel[size_t(i)]);
        if (s > bestScore + 1e-4f) {
            bestScore = s;
            best = places[size_t(i)];
        }
    }
    return best;
}

int AutoPlayer::bestCard(const std::vector<PropEntity>& offer, const Strength& now) {
    int best = -1;
    float bestGain = -1;
    for (size_t i = 0; i < offer.size(); ++i) {
        const float g = gain(PanelPropThree::convertPropEntityToBallsEntity(offer[i]), now);
        if (g > bestGain + 1e-6f) {
            bestGain = g;
            best = int(i);
        }
    }
    return best;
}

AutoPlayer::Strength AutoPlayer::strength() {
    const GameController* gc = GameController::instance();
    const PlayerCol* player = PlayerCol::instance;
    return {gc->bulletDamage, gc->firingRate, gc->bulletRange, player ? int(player->ejectorList.size()) : 1};
}

const std::vector<AutoPlayer::Threat>& AutoPlayer::threats() {
    std::vector<Threat>& out = threats_;
    out.clear();
    const EnemyManager* spawner = EnemyManager::instance;
    const PlayerCol* player = PlayerCol::instance;
    if (!spawner || !player) return out;
    const eng::Vec3 me = player->transform().position();
    const Strength now = strength();
    for (eng::GameObject* child : spawner->transform().children()) {
        if (child->isDestroyed() || !child->activeInHierarchy()) continue;
        const Prop* block = child->GetComponent<Prop>();
        if (!block || block->ifDead) continue;
        const eng::Vec3 p = child->transform().position();
        out.push_back({p.x, p.z - me.z, block->health, propValue(block->ballsEntity, now)});
    }
    return out;
}

const AutoPlayer::Firepower& AutoPlayer::firepower() {
    // Fresh defaults, the storage of the gun list kept.
    std::vector<float> guns = std::move(fire_.gunOffsets);
    guns.clear();
    fire_ = Firepower{};
    fire_.gunOffsets = std::move(guns);
    Firepower& f = fire_;
    const GameController* gc = GameController::instance();
    const PlayerCol* player = PlayerCol::instance;
    f.damagePerHit = std::ceil(gc->bulletDamage);
    f.firingRate = gc->firingRate;
    f.range = gc->bulletRange - player->transform().position().z;
    // Blocks move at moveSpeed * 0.1 units a second; all blocks share the template's speed.
    if (const EnemyManager* spawner = EnemyManager::instance)
        for (eng::GameObject* child : spawner->transform().children())
            if (const Prop* block = child->GetComponent<Prop>()) {
                f.laneSpeed = std::max(std::abs(block->moveSpeed) * 0.1f, 0.1f);
                break;
            }
    for (eng::GameObject* gun : player->ejectorList)
        f.gunOffsets.push_back(gun->transform().position().x - player->transform().position().x);
    if (f.gunOffsets.empty()) f.gunOffsets.push_back(0);
    return f;
}

void AutoPlayer::Update() {
    if (finished_) return;
    eng::World& w = world();
    if (releaseAt_) {
        w.input().queue(Kind::Up, *releaseAt_);
        releaseAt_.reset();
        return;
    }
    GameController* gc = GameController::instance();
    UIGame* hud = UIGame::instance();
    if (!gc || !hud || !PlayerCol::instance || !EnemyManager::instance) return;

    if (maxGameSeconds > 0 && w.time().time >= maxGameSeconds) return finish("timeout");
    if (hud->panelWin && hud->panelWin->activeInHierarchy()) return finish("win");

    // The stand-in advert covers everything until it is over.
    if (eng::Canvas::activeRootNamed(w, AdvertOverlay::objectName)) {
        releasePointer();
        return;
    }
    if (wasDead_ && gc->gameState != GAMESTATE::DEAD) ++report.revives;
    wasDead_ = gc->gameState == GAMESTATE::DEAD;

    switch (gc->gameState) {
        case GAMESTATE::PAUSE: handleChoice(); break;
        case GAMESTATE::DEAD: handleDefeat(); break;
        case GAMESTATE::BEGIN: steer(); break;
        default: releasePointer(); break;
    }
}

void AutoPlayer::steer() {
    choiceOpenedAt_ = -1;
    deathAt_ = -1;
    reviveAsked_ = false;
    eng::World& w = world();
    const PlayerCol* player = PlayerCol::instance;
    const GameController* gc = GameController::instance();
    if (gc->bossState == BOSSSTATE::DIE) return releasePointer();

    const float x = player->transform().position().x;
    target_ = chooseLane(threats(), firepower(), x, player->min_x, player->max_x, maxSteerSpeed);
    const float dt = std::max(w.time().smoothDeltaTime, 1e-4f);
    // Small corrections are not worth a move: they only make the character shake.
    const float gap = std::abs(target_ - x) < 0.1f ? 0.0f : target_ - x;
    const float step = std::clamp(gap, -maxSteerSpeed * dt, maxSteerSpeed * dt);
    // The finger's motion in design pixels that moves the character by step, on the grid the
    // character reads fingers on: the finger is kept in design pixels, so that the same seed
    // moves the character the same way whatever the window's size.
    const float perDesignPixel = PlayerCol::laneTravel(1.0f, std::max(player->horizontal_speed, 0.01f));
    const float pixels = std::round(step / perDesignPixel * PlayerCol::kDesignGrid) / PlayerCol::kDesignGrid;

    if (!held_) {
        fingerX_ = 540;
        pointer_ = designToScreen(w, eng::Vec2(fingerX_, kFingerY));
        w.input().queue(Kind::Down, pointer_);
        held_ = true;
        return;
    }
    if (std::abs(pixels) < 0.5f) return;
    const float next = fingerX_ + pixels;
    if (next < 1080 * 0.05f || next > 1080 * 0.95f) {
        // Out of screen: lift the finger and put it down again in the middle.
        releasePointer();
        return;
    }
    fingerX_ = next;
    pointer_ = designToScreen(w, eng::Vec2(fingerX_, kFingerY));
    w.input().queue(Kind::Move, pointer_);
}

void AutoPlayer::releasePointer() {
    if (!held_) return;
    world().input().queue(Kind::Up, pointer_);
    held_ = false;
}

void AutoPlayer::tap(eng::GameObject* widget) {
    const eng::Vec2 at = widgetCentre(world(), widget);
    world().input().queue(Kind::Down, at);
    releaseAt_ = at;
}

void AutoPlayer::handleChoice() {
    releasePointer();
    UIGame* hud = UIGame::instance();
    eng::GameObject* panel = hud->PanelPropList;
    auto* choice = panel && panel->activeInHierarchy() ? panel->GetComponent<PanelPropThree>() : nullptr;
    if (!choice || choice->propListThree.empty()) return;
    const double now = world().time().time;
    if (choiceOpenedAt_ < 0) choiceOpenedAt_ = now;
    if (now - choiceOpenedAt_ < kReadSeconds) return;
    const int pick = bestCard(choice->propListThree, strength());
    if (eng::GameObject* card = panel->Find("props/prop" + std::to_string(std::max(pick, 0)))) tap(card);
    choiceOpenedAt_ = now;  // a press that did not land is tried again after another look
}

void AutoPlayer::handleDefeat() {
    releasePointer();
    UIGame* hud = UIGame::instance();
    eng::GameObject* panel = hud->panelGameOver;
    auto* gameOver = panel && panel->activeInHierarchy() ? panel->GetComponent<UIGameOver>() : nullptr;
    if (!gameOver) return;
    const double now = world().time().time;
    if (deathAt_ < 0) deathAt_ = now;
    const bool offerShown = gameOver->panelRevive && gameOver->panelRevive->activeInHierarchy();
    if (offerShown && !reviveAsked_ && report.revives < revivesAllowed && now - deathAt_ >= kReadSeconds) {
        if (eng::GameObject* button = gameOver->panelRevive->Find("btnRevive")) {
            tap(button);
            reviveAsked_ = true;
        }
        return;
    }
    // The results are final once no advert is on its way.
    const bool results = gameOver->panelGameOver && gameOver->panelGameOver->activeInHierarchy();
    if (results && eng::MainThreadQueue::pending() == 0) finish("dead");
}

void AutoPlayer::finish(const char* result) {
    finished_ = true;
    releasePointer();
    eng::World& w = world();
    const GameController* gc = GameController::instance();
    const EnemyManager* spawner = EnemyManager::instance;
    const UIGame* hud = UIGame::instance();
    report.result = result;
    report.bossesBeaten = gc ? gc->enemyId : 0;
    report.bossCount = spawner ? spawner->levelBossCount : 0;
    report.merit = gc ? gc->mTitleExp : 0;
    report.title = hud ? hud->titleLevel : 0;
    report.gameSeconds = w.time().time;
    report.frames = w.time().frameCount;
    if (quitWhenDone) w.requestQuit(0);
}
