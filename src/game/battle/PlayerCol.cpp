#include "game/battle/PlayerCol.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasLayout.h"
#include "game/battle/BattleVibration.h"
#include "game/battle/Ejector.h"
#include "game/battle/GameController.h"
#include "game/battle/Prop.h"
#include "game/battle_ui/UIGame.h"
#include "game/content/EffectAutoDestroy.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/PlayerStorage.h"

PlayerCol* PlayerCol::instance = nullptr;

void PlayerCol::Awake() {
    instance = this;
    horizontal_speed = PlayerStorage::Instance().getLmd();
}

void PlayerCol::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerCol::Start() {
    ejector = gameObject()->Find("ejector");
    ejectorList.clear();
    if (ejector) ejectorList.push_back(ejector);
    changePlayerModel(0);
}

void PlayerCol::Update() {
    const GameController* gc = GameController::instance();
    steer(gc->gameState == GAMESTATE::BEGIN && gc->bossState != BOSSSTATE::DIE);
}

float PlayerCol::designX(eng::Vec2 screenPosition, eng::Vec2 screenSize) {
    // On the grid, one finger position reads the same whatever the scale it was converted by:
    // a seed then plays the same game in a window of any size as headless.
    const float x = eng::CanvasLayout::forScreen(screenSize).toDesign(screenPosition).x;
    return std::round(x * kDesignGrid) / kDesignGrid;
}

float PlayerCol::laneTravel(float designPixels, float sensitivity) {
    // Design pixels are the same share of the screen on every window and phone; a frame's
    // length plays no part, so one swipe moves the same distance at any frame rate.
    return designPixels * kLanePerDesignPixel * sensitivity;
}

void PlayerCol::steer(bool moves) {
    const eng::Input& input = world().input();
    if (input.GetMouseButtonDown()) presspos = input.mousePosition();
    if (input.GetMouseButton()) {
        actualpos = input.mousePosition();
        // The finger is followed while the hero may not move (a boss entrance, a panel), so
        // that its motion meanwhile is not all spent in the first frame the hero may.
        if (moves) {
            eng::Vec3 p = transform().position();
            const eng::Vec2 screen = input.screenSize();
            const float x = p.x + laneTravel(designX(actualpos, screen) - designX(presspos, screen), horizontal_speed);
            p.x = std::clamp(x, min_x, max_x);
            transform().setPosition(p);
        }
        presspos = actualpos;
    }
    if (input.GetMouseButtonUp()) {
        presspos = eng::Vec2(0, 0);
        actualpos = eng::Vec2(0, 0);
    }
}

eng::GameObject* PlayerCol::spawnEffect(size_t index) {
    if (index >= playerEffects.size() || !playerEffects[index]) return nullptr;
    if (keptEffects_.size() < playerEffects.size()) keptEffects_.resize(playerEffects.size());
    eng::GameObject* fx = nullptr;
    for (const auto& kept : keptEffects_[index]) {
        eng::GameObject* o = kept.lock().get();
        if (o && !o->isDestroyed() && !o->activeSelf() && o->transform().parent() == gameObject()) {
            fx = o;
            break;
        }
    }
    if (fx) {
        fx->transform().setPosition(transform().position());
        fx->SetActive(true);  // its particles, rings and timer start afresh
        return fx;
    }
    fx = world().Instantiate(playerEffects[index], gameObject());
    fx->transform().setPosition(transform().position());
    if (auto* done = fx->GetComponent<EffectAutoDestroy>()) {
        done->pooled = true;
        std::erase_if(keptEffects_[index], [](const std::weak_ptr<eng::GameObject>& w) { return w.expired(); });
        keptEffects_[index].push_back(fx->weak());
    }
    return fx;
}

void PlayerCol::changeAnimState() {
    const float rate = GameController::instance()->firingRate;
    const bool twoHanded = ejectorList.size() >= 2;
    playerAnimSpeed = twoHanded ? 4 - (rate - 0.15f) * 7.14f : 3 - (rate - 0.15f) * 4.86f;
    if (!playerAnim) return;
    playerAnim->Play(twoHanded ? "attack1" : "attack0");
    playerAnim->speed = playerAnimSpeed;
}

void PlayerCol::putAwayModel(eng::GameObject* model) {
    for (const auto& kept : keptModels_) {
        if (kept.lock().get() != model) continue;
        model->SetActive(false);
        model->setName(kSpareModelName);
        return;
    }
    eng::Destroy(model);
}

void PlayerCol::changePlayerModel(int level) {
    if (level > 0) spawnEffect(4);
    // Every live model goes: two title steps in one frame must not leave the first new one.
    for (eng::GameObject* child : transform().children())
        if (child->name() == "playerModel" && !child->isDestroyed()) putAwayModel(child);
    playerAnim = nullptr;
    const auto& models = GameController::instance()->playerList;
    if (level >= 0 && level < int(models.size()) && models[size_t(level)]) {
        if (keptModels_.size() < models.size()) keptModels_.resize(models.size());
        std::shared_ptr<eng::GameObject> kept = keptModels_[size_t(level)].lock();
        eng::GameObject* model = kept && !kept->isDestroyed() && kept->transform().parent() == gameObject() ? kept.get() : nullptr;
        if (model) {
            model->transform().SetAsLastSibling();  // where a new copy would go
            model->SetActive(true);
        } else {
            model = world().Instantiate(models[size_t(level)], gameObject());
            keptModels_[size_t(level)] = model->weak();
        }
        model->transform().setLocalPosition(eng::Vec3(0, 0, 0));
        // A model kept from before a fall stands upright again.
        eng::KillTweens(model);
        model->transform().setLocalEulerAngles(eng::Vec3(0));
        model->setName("playerModel");
        playerAnim = model->GetComponentInChildren<eng::Animator>(true);
        // A kept model's clip starts over, as a new copy's would.
        if (playerAnim) playerAnim->Play(playerAnim->currentState(), 0, 0.0f);
    }
    changeAnimState();
}

void PlayerCol::AddPlayerProp(const BallsEntity& b) {
    if (b.ballsLevel >= 0) spawnEffect(size_t(b.ballsLevel));
    updatePlayerAttribute(b, false);
    AudioManager::PlayAudioEffectC("playEffect" + std::to_string(b.ballsLevel));
}

void PlayerCol::updatePlayerAttribute(const BallsEntity& b, bool ifShowTips) {
    GameController* gc = GameController::instance();
    const float v = b.ballsAddValue;
    std::string tip;
    switch (b.ballsType) {
        case BALLSTYPE::BOOK_RATE:
            gc->firingRate = std::max(gc->firingRate - v, 0.15f);
            tip = GameConst::getAddPropWord(v, PROPBOOKTYPE::Rate);
            break;
        case BALLSTYPE::BOOK_DAMAGE:
            gc->bulletDamage += v;
            tip = GameConst::getAddPropWord(v, PROPBOOKTYPE::Damage);
            break;
        case BALLSTYPE::BOOK_RANGE:
            gc->bulletRange = std::min(gc->bulletRange + v, 20.0f);
            tip = GameConst::getAddPropWord(v, PROPBOOKTYPE::Range);
            break;
        case BALLSTYPE::WEAPON_XIANGMO:
        case BALLSTYPE::WEAPON_WUJI:
        case BALLSTYPE::WEAPON_DAOXUAN:
        case BALLSTYPE::WEAPON_LONGYIN:
        case BALLSTYPE::WEAPON_YITIAN:
            addBullet(b);
            tip = "获得" + b.ballsName;
            break;
        case BALLSTYPE::EMEMY:
            break;
    }
    if (ifShowTips && !tip.empty())
        if (UIGame* hud = UIGame::instance()) hud->propTipsEffect(tip);
    changeAnimState();
}

void PlayerCol::addBullet(const BallsEntity& b) {
    const int L = std::clamp(b.ballsLevel, 0, GameConst::PROP_LEVEL_COUNT - 1);
    const GAMEOBJ kind = GAMEOBJ(L + 1);
    GameController* gc = GameController::instance();
    gc->bulletDamage += GameConst::propWeaponAddDamage[size_t(L)];

    if (int(ejectorList.size()) < maxEjector) {
        if (!ejector || !ejectorTemplate) return;
        eng::GameObject* gun = world().Instantiate(ejectorTemplate, ejector->transform().parent());
        if (auto* e = gun->GetComponent<Ejector>()) e->gbm = kind;
        ejectorList.push_back(gun);
        const int n = int(ejectorList.size());
        const std::vector<float>& row = GameConst::bulletPositionList[size_t(n - 1)];
        for (int i = 0; i < n; ++i) ejectorList[size_t(i)]->transform().setLocalPosition(eng::Vec3(row[size_t(i)], 1.21f, 0.88f));
        gc->ejectorCount = n;
        return;
    }

    int weakest = int(GAMEOBJ::bullet5) + 1;
    for (eng::GameObject* gun : ejectorList)
        if (auto* e = gun->GetComponent<Ejector>()) weakest = std::min(weakest, int(e->gbm));
    if (int(kind) <= weakest) return;
    for (auto it = ejectorList.rbegin(); it != ejectorList.rend(); ++it) {
        auto* e = (*it)->GetComponent<Ejector>();
        if (e && int(e->gbm) == weakest) {
            e->gbm = kind;
            return;
        }
    }
}

void PlayerCol::die(const std::string& sEnemyDieName) {
    enemyDieName = sEnemyDieName;
    GameController* gc = GameController::instance();
    if (gc->gameState != GAMESTATE::BEGIN) return;
    gc->gameState = GAMESTATE::DEAD;
    // The touch lands as a blow, with the burst a breaking block leaves, at the hero's feet:
    // a death never looks like a block just passing through the hero. No shake: its draw from
    // the game's random numbers would change the rest of a seeded run after a revive.
    const eng::Vec3 at = transform().position();
    if (ObjectPooler* pool = ObjectPooler::Instance)
        if (eng::GameObject* blast = pool->GetObj(GAMEOBJ::dieEffect)) blast->transform().setPosition(eng::Vec3(at.x, 0, at.z));
    // The hero is knocked over; a revive stands it up again.
    if (eng::GameObject* model = shownModel()) eng::DOLocalRotate(model->transform(), kFallenPose, kFallSeconds);
    if (UIGame* hud = UIGame::instance()) hud->showGameOver();
    AudioManager::PlayAudioEffectD(GameConst::AU_DIE);
    BattleVibration::heroKilled();
}

void PlayerCol::exeRevive() {
    eng::GameObject* killer = enemyDieName.empty() ? nullptr : world().Find(enemyDieName);
    if (enemyDieName == "Boss") {
        if (killer) killer->transform().setLocalPosition(eng::Vec3(0, 1, 15));
    } else if (killer) {
        if (Prop* block = killer->GetComponent<Prop>()) block->die();
    }
    standUp();
    GameController::instance()->gameState = GAMESTATE::BEGIN;
    enemyDieName.clear();
}

eng::GameObject* PlayerCol::shownModel() const {
    for (eng::GameObject* child : transform().children())
        if (child->name() == "playerModel" && child->activeSelf() && !child->isDestroyed()) return child;
    return nullptr;
}

void PlayerCol::standUp() {
    for (eng::GameObject* child : transform().children())
        if (child->name() == "playerModel" && !child->isDestroyed()) {
            eng::KillTweens(child);
            child->transform().setLocalEulerAngles(eng::Vec3(0));
        }
}
