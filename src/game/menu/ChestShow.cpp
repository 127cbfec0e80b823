/*
 * Shows a chest and a dark veil while the component is enabled, and dims the menu as the veil
 * darkens. stage must come before OnEnable for the pieces to appear with it; later calls lock the
 * weak pointers afresh and skip a piece that is gone. setDarkness sets veil and menu at once,
 * while fadeIn moves them there over time through two tweens kept as members, so that a new fade
 * or a disable can stop them.
 */
#include "game/menu/ChestShow.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

void ChestShow::stage(eng::GameObject* chest, eng::GameObject* veil, eng::GameObject* menu) {
    chest_ = chest ? chest->weak() : std::weak_ptr<eng::GameObject>();
    veil_ = veil ? veil->weak() : std::weak_ptr<eng::GameObject>();
    menu_ = menu ? menu->weak() : std::weak_ptr<eng::GameObject>();
}

eng::GameObject* ChestShow::chest() const { return chest_.lock().get(); }
eng::GameObject* ChestShow::veil() const { return veil_.lock().get(); }

std::shared_ptr<eng::Material> ChestShow::veilMaterial() const {
    eng::GameObject* veil = this->veil();
    auto* r = veil ? veil->GetComponent<eng::MeshRenderer>() : nullptr;
    return r ? r->sharedMaterial() : nullptr;
}

eng::CanvasGroup* ChestShow::menuGroup() const {
    eng::GameObject* menu = menu_.lock().get();
    // A destroyed menu can still be locked while something else owns it, hence the second test; no
    // group is added to it then.
    if (!menu || menu->isDestroyed()) return nullptr;
    auto* group = menu->GetComponent<eng::CanvasGroup>();
    return group ? group : menu->AddComponent<eng::CanvasGroup>();
}

eng::Animator* ChestShow::animator() const {
    eng::GameObject* chest = this->chest();
    return chest ? chest->GetComponent<eng::Animator>() : nullptr;
}

// The two alphas add up to 1: a veil at 0.9 leaves the menu at 0.1.
void ChestShow::setDarkness(float alpha) {
    if (auto m = veilMaterial()) m->setColor(eng::Color(0, 0, 0, alpha));
    if (auto* group = menuGroup()) group->alpha = 1 - alpha;
}

float ChestShow::darkness() const {
    auto m = veilMaterial();
    // A material was found only if the veil exists, so veil() needs no null test here. A hidden
    // veil counts as 0 whatever its colour.
    return m && veil()->activeInHierarchy() ? m->color().a : 0;
}

void ChestShow::OnEnable() {
    if (eng::GameObject* chest = this->chest()) chest->SetActive(true);
    if (eng::GameObject* veil = this->veil()) veil->SetActive(true);
    // Each opening starts from the closed chest.
    if (eng::Animator* a = animator()) a->Play("idle", 0, 0);
    setDarkness(0);
}

void ChestShow::OnDisable() {
    // The fades are stopped before the reset; one still running could dim the menu again after
    // setDarkness has restored it.
    veilFade_.Kill();
    menuFade_.Kill();
    setDarkness(0);
    if (eng::GameObject* chest = this->chest(); chest && !chest->isDestroyed()) chest->SetActive(false);
    if (eng::GameObject* veil = this->veil(); veil && !veil->isDestroyed()) veil->SetActive(false);
}

void ChestShow::fadeIn(float seconds) {
    // Earlier fades are killed first, so that two tweens never drive the same colour or alpha.
    veilFade_.Kill();
    menuFade_.Kill();
    if (auto m = veilMaterial()) veilFade_ = eng::DOColor(m, "_Color", eng::Color(0, 0, 0, veilAlpha), seconds, veil());
    if (auto* group = menuGroup()) menuFade_ = eng::DOFade(*group, 1 - veilAlpha, seconds);
}
