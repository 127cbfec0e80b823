/*
 * A hit lowers the green fill by its share of the total health, and Update then moves the red fill
 * down after it.
 */
#include "game/battle_ui/UIBlood.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

UIBlood* UIBlood::instance = nullptr;

namespace {
eng::Image* imageIn(eng::GameObject* parent, const char* name) {
    eng::GameObject* o = parent->Find(name);
    return o ? o->GetComponent<eng::Image>() : nullptr;
}
}  // namespace

void UIBlood::Awake() { instance = this; }

// The check keeps an old bar from clearing a newer one's registration.
void UIBlood::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIBlood::OnEnable() {
    bloodRed = imageIn(gameObject(), "BooldRed");
    bloodGreed = imageIn(gameObject(), "BooldGreed");
    // Enabling resets the total, so setBossHp has to come after it.
    healthTemp = 1000;
    bloodSpeed = 0.2f;
}

void UIBlood::setBossHp(float totalHp) {
    healthTemp = totalHp;
    bloodGreedAmount = 1;
    if (bloodGreed) bloodGreed->setFillAmount(1);
    if (bloodRed) bloodRed->setFillAmount(1);
}

void UIBlood::hitBoss(float damageNum) {
    damage = damageNum;
    lossLife();
}

void UIBlood::lossLife() {
    // Also keeps a total of 0 from being divided by.
    if (bloodGreedAmount <= 0 || healthTemp <= 0) return;
    bloodGreedAmount -= damage / healthTemp;
    if (bloodGreed) bloodGreed->setFillAmount(bloodGreedAmount);
}

void UIBlood::Update() {
    if (!bloodGreed || !bloodRed) return;
    bloodGreedAmount = bloodGreed->fillAmount();
    if (bloodRed->fillAmount() > bloodGreed->fillAmount())
        bloodRed->setFillAmount(bloodRed->fillAmount() - world().time().deltaTime * bloodSpeed);
}
