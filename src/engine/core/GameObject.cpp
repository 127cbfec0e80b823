/*
 * Carries a change of activity down the object tree in two passes. refreshActivity first brings
 * the cached activeInHierarchy_ flags up to date, then propagateActivity walks the tree and runs
 * OnEnable or OnDisable, with enabledCalled_ keeping the two paired for each component. attach
 * ties a new component to its owner and world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/InlineVector.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::refreshActivity() {
    const GameObject* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then nothing below changes either
    activeInHierarchy_ = now;
    for (const auto& c : components_) world_.updaterActivityChanged(*c, now);
    if (now) world_.startsPossible_ = true;
    for (GameObject* c : transform_.children()) c->refreshActivity();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before refreshActivity overwrites it. Under an inactive parent it is false before and
    // after, so no hook runs.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    // The flags first, for the whole subtree: the hooks that follow may look anywhere.
    refreshActivity();
    hierarchyActivityChanged(was);
}

void GameObject::DontDestroyOnLoad() {
    if (transform_.parent()) transform_.SetParent(nullptr, true);
    survives_ = true;
}

void GameObject::attach(std::unique_ptr<Behaviour> component) {
    Behaviour* raw = component.get();
    // The back pointers come before registration, since transform() and world() dereference them
    // unchecked.
    raw->owner_ = this;
    raw->ownerFlags_ = this;
    raw->transform_ = &transform_;
    raw->world_ = &world_;
    raw->worldFlags_ = &world_;
    components_.push_back(std::move(component));
    ++componentsChanged_;
    world_.registerBehaviour(raw);
}

void GameObject::hierarchyActivityChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy) propagateActivity(now);
}

void GameObject::propagateActivity(bool nowActive) {
    // Hooks may add components or children; walk snapshots (on the stack: pooled objects come
    // and go every frame).
    InlineVector<Behaviour*, 16> comps;
    for (auto& c : components_) comps.push_back(c.get());
    if (nowActive) {
        for (Behaviour* b : comps) {
            if (!activeInHierarchy()) return;  // a hook turned us off again
            if (b->awoken_ && b->enabled_ && !b->enabledCalled_ && !b->destroyRequested_) {
                // Set before the call, so that if OnEnable disables its own component, setEnabled
                // sees it as enabled and runs OnDisable.
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        }
    } else {
        for (Behaviour* b : comps) {
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
        }
        world_.notifyDeactivated(*this);
    }
    InlineVector<GameObject*, 16> kids;
    for (GameObject* c : transform_.children()) kids.push_back(c);
    // Children switched off themselves are skipped, as their effective activity did not change,
    // and so are those a hook has moved to another parent.
    for (GameObject* c : kids)
        if (c->activeSelf_ && c->transform_.parent() == this) c->propagateActivity(nowActive);
}

}  // namespace eng
