/*
 * Runs a floor as a chain of rounds. Start loads the floor's rows, schedules the opening formation
 * and starts a coroutine that sends blocks at intervals and then announces the boss. Removed
 * blocks report to ifShowBoss, which schedules createBoss once the round's blocks are sent and the
 * lane is empty; the dying boss calls createThisRoundProp for the next round. Spawning depends on
 * the controller's gameState being BEGIN, and the counters here must agree with the children
 * actually on the lane.
 */
#include "game/battle/EnemyManager.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "game/battle/Enemy.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle_ui/UIGame.h"
#include "game/content/MonsterModels.h"
#include "game/foundation/CustomFun.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/PassData.h"

EnemyManager* EnemyManager::instance = nullptr;

namespace {
// At most seven significant digits and no trailing zeros: 0.05 gives "0.05", 3 gives "3".
std::string shortNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(v));
    return buf;
}
}  // namespace

void EnemyManager::Awake() {
    instance = this;
    registerMethod("initProp", [this] { initProp(); });
    registerMethod("createBoss", [this] { createBoss(); });
}

// Cleared only if it still points here, so that a newer spawner that has already woken keeps its
// place.
void EnemyManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EnemyManager::Start() {
    DataManager& data = DataManager::Instance();
    data.initDataFromJson();

    // The chosen floor comes from an object named PassData; without it selectLevel keeps its own
    // value.
    eng::GameObject* holder = world().Find("PassData");
    if (PassData* passData = holder ? holder->GetComponent<PassData>() : nullptr) selectLevel = passData->SelectLevel;
    if (selectLevel < 0 || selectLevel >= int(data.levelsList.size())) {
        eng::Debug::LogError("battle: floor " + std::to_string(selectLevel) + " is not in the floor table (" +
                             std::to_string(data.levelsList.size()) + " floors); playing floor 0");
        selectLevel = 0;
    }

    GameController* gc = GameController::instance();
    // Falling back to floor 0 does not help when the table is empty, so the row is read only if
    // there is one.
    if (!data.levelsList.empty()) {
        const LevelsEntity& row = data.levelsList[size_t(selectLevel)];
        gc->baseHealth = float(row.levelFirstNum);
        gc->difficulty = row.levelDifficulty;
    }
    levelDataList = data.getLevelData(selectLevel);
    levelBossCount = int(levelDataList.size());
    // A world that draws nothing, as in a simulated run, has no use for the meshes.
    if (world().drawn())
        for (const LevelEntity& row : levelDataList)
            if (row.bossModel >= MonsterModels::kBlockCount) bossRigs.push_back(MonsterModels::rig(row.bossModel));

    // createProp drops blocks unless the state is BEGIN, and the camera manager starts the run in
    // BOSS; the short delay keeps the formation out of the start-up order.
    Invoke("initProp", 0.1f);
    createThisRoundProp();
}

// The player's own limits, or -4 to 4 while there is no player.
float EnemyManager::randomLaneX() const {
    const PlayerCol* player = PlayerCol::instance;
    const float minX = player ? player->min_x : -4.0f;
    const float maxX = player ? player->max_x : 4.0f;
    return eng::Random::Range(minX, maxX);
}

void EnemyManager::initProp() {
    GameController* gc = GameController::instance();
    // The float rounds the largest levelFirstNum up past the int range.
    for (const eng::Vec3& pos : GameConst::firstLinePos) createProp(pos, 0, eng::Saturating::toInt(gc->baseHealth));
    gc->wave += 1;
    // Three more blocks at z 30, 35 and 40, their health computed since 0 is passed. Blocks made
    // here are not counted in createPropCount, but as children they do hold back the boss.
    for (int i = 0; i < 3; ++i) createProp(eng::Vec3(randomLaneX(), 1, 30 + 5 * i), 0, 0);
}

void EnemyManager::createThisRoundProp() {
    // After the last boss no further round starts, and there is no row to read for one.
    if (ifLastBoss) return;
    const int id = GameController::instance()->enemyId;
    if (id < 0 || id >= int(levelDataList.size())) {
        eng::Debug::LogError("battle: floor " + std::to_string(selectLevel) + " has no boss row " + std::to_string(id));
        return;
    }
    thisRoundPropCount = levelDataList[size_t(id)].bossPropNum;
    StartCoroutine(createEnemyByTime());
}

eng::Routine EnemyManager::createEnemyByTime() {
    GameController* gc = GameController::instance();
    const auto running = [gc] { return gc->gameState == GAMESTATE::BEGIN; };
    while (true) {
        // Waited for before each block: createProp makes nothing outside BEGIN, while the count
        // below rises regardless, so a block sent during a pause would be lost to the round.
        co_await eng::WaitUntil{running};
        if (createPropCount < thisRoundPropCount) {
            createProp(eng::Vec3(randomLaneX(), 1, 45), 1, 0);
            ++createPropCount;
            co_await eng::WaitSeconds{intervalTime};
            continue;
        }
        // Comes on top of the last block's interval: with intervalTime at 10, the warning follows
        // that block by about 18 seconds.
        co_await eng::WaitSeconds{8};
        // A warning behind the revive offer, the defeat card or the prop choice would be missed.
        co_await eng::WaitUntil{running};
        if (UIGame* hud = UIGame::instance()) hud->showBossTip();
        if (showBossEffect) {
            // Not a child of the spawner: it must not count as a block left on the lane.
            eng::GameObject* portal = world().Instantiate(showBossEffect);
            portal->setName("showBossEffect");
            portal->transform().setPosition(transform().TransformPoint(eng::Vec3(0, 0.01f, kBossZ)));
        }
        // One coroutine serves one round; createThisRoundProp starts a new one for the next.
        co_return;
    }
}

// The level indexes the value tables and must lie within them. Weapons ignore it and take their
// level from the type, counted from WEAPON_XIANGMO: level 2 gives the name 道玄剑 and model 7, as
// weapon models follow the five books.
BallsEntity EnemyManager::makeBallsEntity(int a, BALLSTYPE type) {
    BallsEntity b;
    b.ballsLevel = a;
    b.ballsType = type;
    switch (type) {
        case BALLSTYPE::BOOK_RATE:
            b.ballsAddValue = GameConst::propAddRateList[size_t(a)];
            b.ballsModel = a;
            b.ballsName = "攻速+" + shortNumber(b.ballsAddValue);
            break;
        case BALLSTYPE::BOOK_DAMAGE:
            b.ballsAddValue = GameConst::propAddDamageList[size_t(a)];
            b.ballsModel = a;
            b.ballsName = "攻击力+" + shortNumber(b.ballsAddValue);
            break;
        case BALLSTYPE::BOOK_RANGE:
            b.ballsAddValue = GameConst::propAddRangeList[size_t(a)];
            b.ballsModel = a;
            b.ballsName = "射程+" + shortNumber(b.ballsAddValue);
            break;
        case BALLSTYPE::WEAPON_XIANGMO:
        case BALLSTYPE::WEAPON_WUJI:
        case BALLSTYPE::WEAPON_DAOXUAN:
        case BALLSTYPE::WEAPON_LONGYIN:
        case BALLSTYPE::WEAPON_YITIAN: {
            static const char* const names[] = {"降魔短剑", "无极短剑", "道玄剑", "龙吟剑", "倚天剑"};
            const int level = int(type) - int(BALLSTYPE::WEAPON_XIANGMO);
            b.ballsLevel = level;
            b.ballsAddValue = 0;
            b.ballsModel = 5 + level;
            b.ballsName = names[level];
            break;
        }
        case BALLSTYPE::EMEMY:
            b.ballsAddValue = GameConst::propExpList[size_t(a)];
            b.ballsModel = 0;
            b.ballsName = "功德+" + shortNumber(b.ballsAddValue);
            break;
    }
    return b;
}

void EnemyManager::createProp(eng::Vec3 position, float /*hpPower*/, int setHealth) {
    GameController* gc = GameController::instance();
    // A block asked for outside BEGIN is dropped, not postponed; callers have to wait themselves.
    if (gc->gameState != GAMESTATE::BEGIN || !sProp) return;
    ++propIndex;

    CustomFun& fun = CustomFun::Instance();
    const int a = fun.rand({40, 30, 15, 10, 5}, 100);
    BALLSTYPE type;
    // Type values 3 to 7 have no weight in the second list, so they come from the first branch,
    // where the level picks the type: level 2 gives value 5.
    if (eng::Random::Range(0, 100) <= 5)
        type = BALLSTYPE(a + 3);
    else
        type = BALLSTYPE(fun.rand({20, 40, 20, 0, 0, 0, 0, 0, 20}, 100));

    eng::GameObject* block = world().Instantiate(sProp, gameObject());
    block->setName("prop" + std::to_string(propIndex));
    block->transform().setLocalPosition(position);

    const BallsEntity balls = makeBallsEntity(a, type);
    const int health = setHealth != 0 ? setHealth : gc->getPropNum(balls);
    if (Prop* prop = block->GetComponent<Prop>()) prop->setPropInfo(balls, health);
}

// Destroyed children can still be listed for a while, so they are left out; otherwise the last
// block of a round would hold back the boss.
int EnemyManager::liveChildCount() const {
    int n = 0;
    for (const eng::GameObject* child : transform().children())
        if (!child->isDestroyed()) ++n;
    return n;
}

// An empty lane alone is not enough, as it also happens between two blocks of a round; the count
// shows that the round has sent them all.
void EnemyManager::ifShowBoss() {
    if (createPropCount >= thisRoundPropCount && liveChildCount() == 0) Invoke("createBoss", 2);
}

void EnemyManager::createBoss() {
    eng::GameObject* existing = transform().Find("Boss");
    // Several removals may each have scheduled a boss; the later calls end here.
    if ((existing && !existing->isDestroyed()) || !sEnemy) return;
    GameController* gc = GameController::instance();
    if (gc->enemyId < 0 || gc->enemyId >= int(levelDataList.size())) return;
    // The retry below has no delay and is queued only if none is pending, so waiting through a
    // pause does not pile up calls.
    if (gc->gameState != GAMESTATE::BEGIN) {
        // Dead or in a panel: the entrance would run unseen and the state would leave DEAD or
        // PAUSE behind its owner's back, so the boss waits for the run to go on.
        if (!IsInvoking("createBoss")) Invoke("createBoss", 0);
        return;
    }

    // BOSS silences guns and spawning during the entrance; Enemy::beginFighting later moves the
    // pair on to BEGIN and RUN.
    gc->gameState = GAMESTATE::BOSS;
    gc->bossState = BOSSSTATE::ROAR;
    gc->wave += 1;
    // Reset while the boss arrives, so that the round started by its death counts from zero.
    createPropCount = 0;
    propIndex = 0;
    // With three rows, enemyId 2 is the last. It must be set before setEnemyInfo, which reads it
    // to choose the boss's size.
    ifLastBoss = levelBossCount == gc->enemyId + 1;

    const LevelEntity row = levelDataList[size_t(gc->enemyId)];
    eng::GameObject* boss = world().Instantiate(sEnemy, gameObject());
    boss->setName("Boss");
    boss->transform().setLocalPosition(eng::Vec3(0, 1, kBossZ));
    const int health = gc->getEnemyNum(gc->enemyId + 1);
    if (Enemy* enemy = boss->GetComponent<Enemy>()) enemy->setEnemyInfo(row, health);
    // Sent once the boss is in place, so the camera turns to something that is already there.
    EventCenter::Instance().EventTrigger(GameConst::eventCameraLookAtBoss, &boss->transform());
}
