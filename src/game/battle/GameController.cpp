/*
 * Holds the run's combat numbers and turns them into health for blocks and bosses. Start applies
 * the carried-in props at once and the blessings 0.1 seconds later, so the prediction leaves the
 * blessings out. Afterwards getPropNum advances the prediction for the block it prices, while
 * getEnemyNum just reads it, so health depends on the order in which blocks are requested.
 */
#include "game/battle/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"

GameController* GameController::_instance = nullptr;

GameController* GameController::instance() {
    // OnDestroy clears the cached pointer, so the next call searches the world again instead of
    // returning a destroyed controller.
    if (!_instance && eng::World::hasCurrent()) _instance = eng::World::current().FindObjectOfType<GameController>();
    return _instance;
}

void GameController::Awake() {
    registerMethod("setDivineValue", [this] { setDivineValue(); });
}

void GameController::Start() {
    gameState = GAMESTATE::BEGIN;
    setDefaultProp();
    Invoke("setDivineValue", 0.1f);
}

void GameController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GameController::setDefaultProp() {
    eng::GameObject* holder = world().Find("PassData");
    PassData* passData = holder ? holder->GetComponent<PassData>() : nullptr;
    if (!passData) return;
    for (const PropEntity& prop : passData->passPropEntity) {
        const int L = prop.propLevel;
        if (L < 0 || L >= GameConst::PROP_LEVEL_COUNT) continue;  // a broken hand-over row gives nothing
        // One row gives one bonus: rate is tested first, then damage, then range. The rate is an
        // interval between shots, so lowering it speeds up the fire, here down to 0.15.
        if (prop.propAddRate == 1)
            firingRate = std::max(firingRate - GameConst::propAddRateList[L], 0.15f);
        else if (prop.propAddDamage == 1)
            bulletDamage += GameConst::propAddDamageList[L];
        else if (prop.propAddRange == 1)
            bulletRange = std::min(bulletRange + GameConst::propAddRangeList[L], 20.0f);
    }
    predictDamage = bulletDamage;
    predictRate = firingRate;
}

void GameController::setDivineValue() {
    PlayerStorage& storage = PlayerStorage::Instance();
    if (storage.getDivineSecond(TIMERTYPE::divineGdTime) > 0) gdValue = 2;
    // The blessing goes below the books' floor of 0.15 on purpose: it is the one way past it.
    if (storage.getDivineSecond(TIMERTYPE::divineRateTime) > 0) firingRate -= 0.1f;
    if (storage.getDivineSecond(TIMERTYPE::divineAttackTime) > 0) bulletDamage += 1;
}

void GameController::advancePrediction(const BallsEntity& b) {
    // An out-of-range level uses the nearest row here, so -1 reads row 0, whereas setDefaultProp
    // skips such a row.
    const int L = std::clamp(b.ballsLevel, 0, GameConst::PROP_LEVEL_COUNT - 1);
    switch (b.ballsType) {
        case BALLSTYPE::BOOK_RATE:
            predictRate = std::max(predictRate - GameConst::propAddRateList[L], 0.15f);
            break;
        case BALLSTYPE::BOOK_DAMAGE:
            predictDamage += GameConst::propAddDamageList[L];
            break;
        case BALLSTYPE::WEAPON_XIANGMO:
        case BALLSTYPE::WEAPON_WUJI:
        case BALLSTYPE::WEAPON_DAOXUAN:
        case BALLSTYPE::WEAPON_LONGYIN:
        case BALLSTYPE::WEAPON_YITIAN:
            predictEjectorCount = std::min(predictEjectorCount + 1, 3.0f);
            break;
        case BALLSTYPE::BOOK_RANGE:
        case BALLSTYPE::EMEMY:
            break;
    }
}

// Damage 2 with three guns and a rate of 0.15 gives 2 * 3 / 0.15 = 40.
float GameController::predictStrength() const { return predictDamage * predictEjectorCount / predictRate; }

int GameController::propHealth(int ballsLevel, float r) const {
    const float strength = predictStrength();
    // At level 0, wave 1, strength 2 and r = 1 the wave factor is 1 + 1, so health is 1 * 1 * 2 *
    // 2 = 4.
    const float waveFactor = std::pow(wave, difficulty) + 1.0f;
    const float health = (float(ballsLevel) / 10.0f + 1.0f) * (r * (strength * waveFactor));
    // A steep floor (levelDifficulty up to 100) raises the wave factor past any int.
    return eng::Saturating::toInt(health);
}

int GameController::getPropNum(const BallsEntity& ballsEntity) {
    advancePrediction(ballsEntity);
    return propHealth(ballsEntity.ballsLevel, eng::Random::Range(0.7f, 1.0f));
}

int GameController::getEnemyNum(int enemyLevel) const {
    const float strength = predictStrength();
    // Adding 6 where blocks add 1 makes a boss much tougher early on: boss 1 at wave 1 and
    // strength 2 gets 1.1 * 2 * 7 = 15.4 before the conversion to int.
    const float health = (float(enemyLevel) / 10.0f + 1.0f) * (strength * (std::pow(wave, difficulty) + 6.0f));
    return eng::Saturating::toInt(health);
}
