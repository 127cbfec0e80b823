/*
 * Drives a boss from its entrance to its removal, mostly through delayed calls. setEnemyInfo
 * builds and grows the model and schedules beginFighting, which sets the states that let Update
 * walk the boss and let hits kill it. Bullets reach hit(), which lowers the health and flashes the
 * model; the killing hit leads to die(), then exeDieEffect and destoryObj, three seconds apart.
 * The run's state lives in GameController, and prefabs, the dissolve material and the next round
 * come from EnemyManager, so both must exist while a boss does.
 */
#include "game/battle/Enemy.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/battle/BattleVibration.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle/HuluController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle_ui/UIBlood.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/GameConst.h"

// Invoke finds its target by these strings, so they must match the names used in the Invoke calls
// below.
void Enemy::Awake() {
    registerMethod("beginFighting", [this] { beginFighting(); });
    registerMethod("exeDieEffect", [this] { exeDieEffect(); });
    registerMethod("destoryObj", [this] { destoryObj(); });
}

// Tests the model itself, then searches its descendants depth first with an explicit stack; null
// when there is no model or no part of that name.
eng::GameObject* Enemy::modelPart() const {
    if (!enemyModel) return nullptr;
    if (enemyModel->name() == modelName) return enemyModel;
    // The coloured part may sit anywhere below the model.
    std::vector<eng::GameObject*> open{enemyModel};
    while (!open.empty()) {
        eng::GameObject* o = open.back();
        open.pop_back();
        if (o->name() == modelName) return o;
        for (eng::GameObject* c : o->transform().children()) open.push_back(c);
    }
    return nullptr;
}

void Enemy::setEnemyInfo(const LevelEntity& row, int shealth) {
    levelEntity = row;
    health = shealth;
    EnemyManager* spawner = EnemyManager::instance;
    const auto& models = spawner->enemyModelList;
    // A bossModel outside the list or an empty slot leaves enemyModel null, and the later steps
    // allow for a boss without a body.
    if (row.bossModel >= 0 && row.bossModel < int(models.size()) && models[size_t(row.bossModel)]) {
        enemyModel = world().Instantiate(models[size_t(row.bossModel)]);
        enemyModel->setName("EnemyModel");
        enemyModel->transform().SetParent(gameObject(), true);
    }
    modelName = "enemy" + std::to_string(row.bossModel);
    float s = 1;
    if (enemyModel) {
        // The prefab's own scale must be read before it is set to zero, since it is the size the
        // growth below aims for.
        s = enemyModel->transform().localScale().x;
        enemyModel->transform().setLocalScale(eng::Vec3(0));
        enemyModel->transform().setLocalPosition(eng::Vec3(0, -0.99f, 0));
        if (eng::GameObject* part = modelPart())
            if (auto* renderer = part->GetComponentInChildren<eng::MeshRenderer>(true))
                renderer->material()->SetColor("_RimColor", GameConst::getEnemyColor(row.bossLevel));
        anim = enemyModel->GetComponentInChildren<eng::Animator>(true);
    }

    // Scheduled before the check for a model, so that a boss without one still starts its fight.
    // The ten seconds leave time for the three-second growth and the title.
    Invoke("beginFighting", 10);

    if (!enemyModel) return;
    // Only the floor's last boss reaches full size: a model scale of 1.2 grows to 1.2 for it and
    // to 1 for the others.
    const float grown = spawner->ifLastBoss ? s : s / 1.2f;
    // The row is captured by value because this runs three seconds later, when the caller's copy
    // is gone. The portal is found by the name the spawner gave it.
    eng::DOScale(enemyModel->transform(), grown, 3).OnComplete([this, row] {
        if (eng::GameObject* portal = world().Find("showBossEffect")) eng::Destroy(portal);
        if (UIGame* hud = UIGame::instance()) hud->showBossTitle(row);
        const auto& auras = EnemyManager::instance->enemyEffectList;
        if (row.bossLevel >= 0 && row.bossLevel < int(auras.size()) && auras[size_t(row.bossLevel)]) {
            eng::GameObject* aura = world().Instantiate(auras[size_t(row.bossLevel)], gameObject());
            aura->transform().setLocalPosition(eng::Vec3(0, -0.99f, 0));
        }
    });
}

// BEGIN wakes the guns again, and RUN lets Update move the boss and changeHealth kill it; either
// one alone would leave the fight half started.
void Enemy::beginFighting() {
    GameController* gc = GameController::instance();
    gc->gameState = GAMESTATE::BEGIN;
    gc->bossState = BOSSSTATE::RUN;
    EventCenter::Instance().EventTrigger(GameConst::eventCameraBeginBossFighting, std::string());
    if (anim) anim->SetInteger("change", 1);
    if (UIGame* hud = UIGame::instance()) hud->showBossHp(levelEntity, health);
    AudioManager::PlayAudioEffectC(GameConst::AU_BOSS_FIGHT);
}

void Enemy::Update() {
    // Counted before the state check, so that a flash also ends while the run is paused or the
    // boss is dying.
    if (flashLeft_ > 0) {
        flashLeft_ -= world().time().deltaTime;
        if (flashLeft_ <= 0) endFlash();
    }
    const GameController* gc = GameController::instance();
    const bool moving = gc->gameState == GAMESTATE::BEGIN || gc->gameState == GAMESTATE::BOSS;
    if (!moving || gc->bossState != BOSSSTATE::RUN) return;
    eng::Transform& t = transform();
    // With moveSpeed at -10 this is one unit a second towards negative z, turned by the boss's own
    // rotation.
    t.setLocalPosition(t.localPosition() +
                       t.localRotation() * eng::Vec3(0, 0, moveSpeed * world().time().deltaTime * 0.1f));
}

// Objects are told apart by name: anything containing "bullet" hurts the boss, and only the exact
// name "playerController" is killed by touch. Renaming either in the scene would silently switch
// that off.
void Enemy::OnTriggerEnter(eng::Collider* other) {
    const std::string& name = other->gameObject()->name();
    if (name.find("bullet") != std::string::npos)
        hit();
    else if (name == "playerController")
        if (PlayerCol* player = PlayerCol::instance) player->die(gameObject()->name());
}

// Damage is rounded up, so 2.3 costs 3 health. Health changes before the flash, because flash()
// must already see ifDead after a killing hit.
void Enemy::hit() {
    // Titles with a large titleAddition raise the damage past the int range.
    changeHealth(eng::Saturating::toInt(std::ceil(GameController::instance()->bulletDamage)));
    // The three hit sounds in turn, so that a long fight does not hammer one note; in turn
    // rather than drawn, so that a seed still plays the same run.
    const char* sounds[] = {GameConst::AU_BOSS_HIT0, GameConst::AU_BOSS_HIT1, GameConst::AU_BOSS_HIT2};
    AudioManager::PlayAudioEffectB(sounds[hitsTaken_++ % 3]);
    flash();
}

void Enemy::flash() {
    // A dying model is about to take the shared dissolve material: it is left alone.
    if (ifDead && flashLeft_ <= 0) return;
    // Colours are saved only when no flash is running; a further hit just restarts the timer.
    // Saving again would record the lit colour as the model's own and leave it glowing.
    if (flashLeft_ <= 0 && enemyModel) {
        flashed_.clear();
        enemyModel->GetComponentsInChildren(flashRenderers_, true);
        for (eng::MeshRenderer* r : flashRenderers_) {
            std::shared_ptr<eng::Material> m = r->material();
            flashed_.push_back({m, m->GetColor("_Emission", eng::Color::black())});
            m->SetColor("_Emission", kFlashEmission);
        }
    }
    flashLeft_ = kFlashSeconds;
}

void Enemy::endFlash() {
    // The materials themselves were kept, so their colours return even if a renderer has been
    // given another material since.
    for (const Lit& lit : flashed_) lit.material->SetColor("_Emission", lit.emission);
    flashed_.clear();
    flashLeft_ = 0;
}

void Enemy::changeHealth(int value) {
    health = eng::Saturating::subtract(health, value);
    if (UIBlood* bar = UIBlood::instance) bar->hitBoss(float(value));
    // Hits before RUN still take health but cannot kill; a boss already at zero then dies at its
    // first hit in the fight. ifDead is set before die() so that later bullets do not start a
    // second death.
    if (health <= 0 && GameController::instance()->bossState == BOSSSTATE::RUN && !ifDead) {
        ifDead = true;
        die();
    }
}

void Enemy::die() {
    EventCenter::Instance().EventTrigger(GameConst::eventCameraShakeScreen, 1.0f);
    BattleVibration::bossBeaten();
    GameController* gc = GameController::instance();
    // Leaving RUN stops the walk in Update.
    gc->bossState = BOSSSTATE::DIE;
    if (anim) anim->SetInteger("change", 2);
    if (dieEffect) world().Instantiate(dieEffect)->transform().setPosition(transform().position());
    EnemyManager* spawner = EnemyManager::instance;
    spawner->createThisRoundProp();
    gc->enemyId += 1;
    if (spawner->HuluObject) {
        eng::GameObject* hulu = world().Instantiate(spawner->HuluObject);
        if (auto* gourd = hulu->GetComponent<HuluController>()) gourd->setPosition(transform().position().z);
    }
    // Three seconds for the death animation, then three for the dissolve: the body is gone about
    // six seconds after the last hit.
    Invoke("exeDieEffect", 3);
}

void Enemy::exeDieEffect() {
    eng::GameObject* part = modelPart();
    auto* renderer = part ? part->GetComponentInChildren<eng::SkinnedMeshRenderer>(true) : nullptr;
    std::shared_ptr<eng::Material> dissolve = EnemyManager::instance->deadMaterial;
    if (renderer && dissolve) {
        renderer->setSharedMaterial(dissolve);
        // The dissolve material is shared between bosses and was left at 1 by the previous one, so
        // it starts again from 0.
        dissolve->SetFloat("_DissolveThreshold", 0);
        eng::DOFloat(
            part, [dissolve] { return dissolve->GetFloat("_DissolveThreshold"); },
            [dissolve](float v) { dissolve->SetFloat("_DissolveThreshold", v); }, 1, 3);
    }
    // Matches the length of the dissolve, and is scheduled even when there was nothing to
    // dissolve, so the boss is removed either way.
    Invoke("destoryObj", 3);
    AudioManager::PlayAudioEffectD(GameConst::AU_BOSS_DIE);
}

void Enemy::destoryObj() {
    // Sends the camera back to the player; its handler clears bossState when that move ends.
    EventCenter::Instance().EventTrigger(GameConst::eventCameraFllowPlayer, 1.0f);
    eng::Destroy(gameObject());
}
