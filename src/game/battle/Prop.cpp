/*
 * Drives one block from its set-up to its removal. setPropInfo gives it health, a label and a
 * model; Update then moves it, rolls its rock and plays the hit pulse. A bullet's trigger runs
 * through hit and changeHealth to die, which hands out the prop and the orbs, while a touch on the
 * player kills the player instead. A revive can also call die directly. Both ways out, breaking
 * and leaving the lane, end in destoryObj.
 */
#include "game/battle/Prop.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/ExpController.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/ObjectPooler.h"

namespace {
// Uniform scale of monster model k inside a monster block.
constexpr float kMonsterScale[15] = {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.1f, 0.7f, 1.2f,
                                     1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.3f};

// Returns nullptr for an index outside the list, negative ones included, and callers then skip
// that part of the look.
template <class T>
const T* at(const std::vector<T>& list, int index) {
    return index >= 0 && index < int(list.size()) ? &list[size_t(index)] : nullptr;
}
}  // namespace

void Prop::findParts() {
    eng::GameObject* self = gameObject();
    propInfo = self->Find("propInfo");
    rock = self->Find("rock");
    rockTran = rock ? &rock->transform() : nullptr;
    eng::GameObject* healthText = self->Find("HealthText");
    hitText = healthText ? healthText->GetComponent<eng::TextMesh>() : nullptr;
}

void Prop::Start() {
    findParts();
    ifHitting = false;
}

void Prop::setPropInfo(const BallsEntity& b, int shealth) {
    // The parts are looked up here as well as in Start, so set-up works whichever of the two runs
    // first.
    findParts();
    ballsEntity = b;
    health = shealth;
    if (hitText) hitText->setText(std::to_string(health));

    const EnemyManager* spawner = EnemyManager::instance;
    eng::GameObject* nameObj = gameObject()->Find("NameText");
    eng::TextMesh* nameText = nameObj ? nameObj->GetComponent<eng::TextMesh>() : nullptr;
    if (nameText) {
        if (spawner)
            if (const eng::Color* c = at(spawner->propColorList, b.ballsLevel)) nameText->color = *c;
        nameText->setText(b.ballsName);
    }
    if (!spawner || !propInfo) return;

    if (const eng::Prefab* glow = at(spawner->propEffectList, b.ballsLevel); glow && *glow) {
        eng::GameObject* effect = world().Instantiate(*glow, propInfo);
        effect->transform().setLocalPosition(eng::Vec3(0, 0.8f, 0));
    }

    // k is drawn for prop blocks too, though just monsters use it; drawing it in the monster case
    // alone would shift the later draws of a seeded run. It also indexes kMonsterScale, so the
    // range and that table's 15 entries must change together.
    const int k = eng::Random::Range(0, 15);
    const bool monster = b.ballsType == BALLSTYPE::EMEMY;
    const eng::Prefab* modelPrefab = monster ? at(spawner->enemyModelList, k) : at(spawner->propModelList, b.ballsModel);
    if (monster && nameObj) nameObj->transform().setLocalPosition(eng::Vec3(0, 3.5f, -0.3f));
    if (!modelPrefab || !*modelPrefab) return;
    eng::GameObject* model = world().Instantiate(*modelPrefab, propInfo);
    model->transform().setLocalPosition(eng::Vec3(0, 1.1f, 0));
    if (monster) {
        model->setName("Enemy" + std::to_string(k));
        model->transform().setLocalScale(eng::Vec3(kMonsterScale[k]));
        if (auto* anim = model->GetComponentInChildren<eng::Animator>(true)) anim->Play("run");
    }
}

void Prop::Update() {
    const GAMESTATE state = GameController::instance()->gameState;
    if (state != GAMESTATE::BEGIN && state != GAMESTATE::BOSS) return;
    const float dt = world().time().deltaTime;

    eng::Transform& t = transform();
    // The block advances along its own local z axis, so its rotation sets its course. A moveSpeed
    // of 10 covers one unit a second.
    t.setLocalPosition(t.localPosition() + t.localRotation() * eng::Vec3(0, 0, moveSpeed * dt * 0.1f));
    const eng::Vec3 p = t.localPosition();
    // A block that leaves the lane skips die, so it gives neither prop nor orbs.
    if (p.z < -10 || p.x > 8 || p.x < -8) destoryObj();

    if (rockTran)
        rockTran->setLocalRotation(rockTran->localRotation() *
                                   glm::angleAxis(glm::radians(-80.0f * dt), eng::Vec3(1, 0, 0)));

    // The timer counts frames, not seconds: a hit sets it to 10, ten updates pulse, and the
    // eleventh restores the normal look. Another hit meanwhile refills the timer but lets the
    // scale carry on from where it is.
    if (hitTimer >= 1) {
        pulseStep();
        --hitTimer;
    } else if (hitTimer == 0 && ifHitting) {
        ifHitting = false;
        mTextScale = 0.05f;
        nTextScale = 1;
        setRockMaterial(defaultMaterial);
        if (hitText) hitText->transform().setLocalScale(eng::Vec3(1, 1, 1));
    }
}

// The scale bounces between 1 and 1.5, and the rock changes material at each turn. From rest, five
// steps grow the text to 1.5 with the default material and five shrink it back to 1 with the hit
// material, which fills the ten frames of one hit.
void Prop::pulseStep() {
    if (nTextScale >= 1.5f) {
        mTextScale = -0.1f;
        setRockMaterial(hitMaterial);
    } else if (nTextScale <= 1.0f) {
        mTextScale = 0.1f;
        setRockMaterial(defaultMaterial);
    }
    nTextScale += mTextScale;
    if (hitText) hitText->transform().setLocalScale(eng::Vec3(nTextScale, nTextScale, 1));
}

void Prop::setRockMaterial(const std::shared_ptr<eng::Material>& m) {
    if (!rock || !m) return;
    if (auto* renderer = rock->GetComponent<eng::MeshRenderer>()) renderer->setSharedMaterial(m);
}

void Prop::OnTriggerEnter(eng::Collider* other) {
    const std::string& name = other->gameObject()->name();
    if (name.find("bullet") != std::string::npos) {
        hit();
    } else if (name == "playerController") {
        // The player keeps this block's name, and exeRevive looks it up to break the block that
        // killed.
        if (PlayerCol* player = PlayerCol::instance) player->die(gameObject()->name());
    }
}

void Prop::hit() {
    // Titles with a large titleAddition raise the damage past the int range.
    changeHealth(eng::Saturating::toInt(std::ceil(GameController::instance()->bulletDamage)));
    // The breaking blow has a sound of its own; the draw is made all the same, so that a seed
    // plays the same run.
    const int variant = eng::Random::Range(1, 5);
    // changeHealth has to run before this line, because it sets ifDead on the breaking blow.
    // Damage is rounded up there, so 1.2 takes off 2.
    AudioManager::PlayAudioEffectB(ifDead ? GameConst::AU_HIT5 : "hit" + std::to_string(variant));
}

void Prop::changeHealth(int value) {
    health = eng::Saturating::subtract(health, value);
    ifHitting = true;
    hitTimer = 10;
    // Once ifDead is set, a further bullet changes the number shown but cannot call die a second
    // time.
    if (health > 0 || ifDead) {
        if (hitText) hitText->setText(std::to_string(health));
        return;
    }
    ifDead = true;
    die();
}

void Prop::die() {
    if (isDestroyed()) return;  // already removed this frame: it pays out nothing more
    if (PlayerCol* player = PlayerCol::instance) player->AddPlayerProp(ballsEntity);
    // This must come before destoryObj: it moves propInfo out of the block, which would otherwise
    // take the flying prop with it.
    if (ballsEntity.ballsType != BALLSTYPE::EMEMY) moveEffect();
    destoryObj();

    const eng::Vec3 at = transform().position();
    ObjectPooler* pool = ObjectPooler::Instance;
    if (eng::GameObject* blast = pool ? pool->GetObj(GAMEOBJ::dieEffect) : nullptr)
        blast->transform().setPosition(eng::Vec3(at.x, 0, at.z));
    EventCenter::Instance().EventTrigger(GameConst::eventCameraShakeScreen, 1.0f);
    AudioManager::PlayAudioEffectD(GameConst::AU_EXPLOSION);

    // A monster releases ballsAddValue orbs with the fraction dropped, so 3.7 gives 3; a prop
    // block releases one.
    const int orbs = ballsEntity.ballsType == BALLSTYPE::EMEMY ? int(ballsEntity.ballsAddValue) : 1;
    for (int i = 0; pool && i < orbs; ++i)
        if (eng::GameObject* orbObj = pool->GetObj(GAMEOBJ::exp))
            if (auto* orb = orbObj->GetComponent<ExpController>()) orb->setPos(at);
}

void Prop::moveEffect() {
    if (!propInfo || !PlayerCol::instance) return;
    eng::GameObject* spawner = transform().parent();
    eng::GameObject* grandparent = spawner ? spawner->transform().parent() : nullptr;
    propInfo->transform().SetParent(grandparent, true);

    eng::Transform& flying = propInfo->transform();
    const eng::Vec3 target = PlayerCol::instance->transform().position();
    // Flight time grows with distance: at 10 units the jump lasts 1 second and the shrinking 0.8,
    // so the prop is at its smallest before it lands. The target is the player's position at
    // take-off and is not updated.
    const float d = glm::distance(flying.position(), target);
    eng::GameObject* flown = propInfo;
    eng::DOJump(flying, target, 2, 1, 0.1f * d).OnComplete([flown] { eng::Destroy(flown); });
    eng::DOScale(flying, 0.2f, 0.08f * d);
    // The flying object now belongs to its tween, whose completion destroys it through the copied
    // pointer flown.
    propInfo = nullptr;
}

void Prop::destoryObj() {
    eng::Destroy(gameObject());
    // The spawner is told of each removal, broken or escaped, so its boss check does not depend on
    // the player breaking the block.
    if (EnemyManager* spawner = EnemyManager::instance) spawner->ifShowBoss();
}
