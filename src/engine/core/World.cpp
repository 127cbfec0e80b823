#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {
World* g_current = nullptr;

void collectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    // Children before parents, so that OnDestroy of a child runs while its parent still exists.
    for (GameObject* c : root->transform().children()) collectSubtree(c, out);
    out.push_back(root);
}
}  // namespace

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    for (GameObject* root : rootObjects()) destroyNow(root);
    objects_.clear();
    for (auto& s : systems_) s.reset();
    if (g_current == this) g_current = previous_;
}

World& World::current() {
    assert(g_current && "no World exists");
    return *g_current;
}

bool World::hasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab) return nullptr;
    BuildScope scope(*this);
    return prefab(*this, parent);
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (GameObject* o : subtree) o->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

void World::Destroy(Behaviour* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    if (component->owner_) ++component->owner_->componentsChanged_;
    componentDestroyQueue_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    destroyNow(object);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->name() != first || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return o.get();
        GameObject* found = o->Find(nameOrPath.substr(slash + 1));
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

// ---------------------------------------------------------------- building

World::BuildScope::BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ == 0) world_.flushPendingAwake();
}

void World::registerBehaviour(Behaviour* b) {
    b->slot_ = behaviours_.size();
    behaviours_.push_back(b);
    // What only the picture shows is not worked out for a world nobody sees: such a component
    // stays out of the start and update passes for good (it still wakes, is enabled and goes).
    if (drawn_ || !b->changesOnlyTheLook()) {
        b->unstartedSlot_ = unstarted_.size();
        unstarted_.push_back(b);
        b->updateSlot_ = updaters_.size();
        updaters_.push_back(b);
        updaterActive_.push_back(b->owner_->activeInHierarchy());
    }
    if (buildDepth_ > 0)
        pendingAwake_.push_back(b);
    else
        awakeAndEnable(b);
}

void World::awakeAndEnable(Behaviour* b) {
    if (b->awoken_ || b->isDestroyed()) return;
    b->awoken_ = true;
    startsPossible_ = true;
    b->Awake();
    if (b->enabled_ && !b->enabledCalled_ && b->owner_->activeInHierarchy() && !b->isDestroyed()) {
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

void World::flushPendingAwake() {
    // Awake may create more components; they join the end of the list.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) awakeAndEnable(pendingAwake_[i]);
    pendingAwake_.clear();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::hasScene(const std::string& name) const { return scenes_.count(name) != 0; }

bool World::LoadScene(const std::string& name) {
    if (!hasScene(name)) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return false;
    }
    pendingScene_ = name;
    return true;
}

bool World::LoadSceneNow(const std::string& name) {
    if (!LoadScene(name)) return false;
    switchScene();
    return true;
}

void World::switchScene() {
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    for (GameObject* root : rootObjects())
        if (!root->survives_) destroyNow(root);
    activeScene_ = name;
    // A pause belongs to the scene it was asked for in.
    paused_ = false;
    BuildScope scope(*this);
    scenes_[name](*this);
}

// ---------------------------------------------------------------- modules

void World::installSystem(FramePhase phase, std::unique_ptr<FrameSystem> system) {
    systems_[size_t(phase)] = std::move(system);
    deactivationTakerCount_ = 0;
    for (auto& s : systems_)
        if (s && s->takesDeactivations()) deactivationTakers_[deactivationTakerCount_++] = s.get();
}

// ---------------------------------------------------------------- frames

void World::step(float dt) {
    inFrame_ = true;
    time_.advance(dt, paused_);
    input_.beginFrame();
    runPendingStarts();
    if (paused_) {
        runPausedUpdates();
    } else {
        runUpdates();
        // A pause asked for during the frame holds from the next one: this one ends whole, so
        // that game time and what counts it stay in step.
        for (size_t p = 0; p < size_t(FramePhase::Count); ++p)
            if (systems_[p]) systems_[p]->step(*this, time_.deltaTime);
    }
    runDestroys();
    if (!pendingScene_.empty()) {
        switchScene();
        // The new scene is drawn below before the next frame's start pass: started now, its
        // first picture is the one its Start sets up (the menu's title badge was a white square
        // with an empty plate for that frame).
        runPendingStarts();
    }
    inFrame_ = false;
    if (renderer_) renderer_->render(*this);
}

namespace {
// Behaviour::isActiveAndEnabled and isDestroyed, read in place: the two passes below ask them
// of every component every frame.
inline bool runnable(const GameObject* owner, bool enabled, bool destroyRequested) {
    return enabled && owner && owner->activeInHierarchy() && !destroyRequested && !owner->isDestroyed();
}

// Whether the eight flags from `flags` on are all zero, read as one word.
inline bool noneActive(const unsigned char* flags) {
    std::uint64_t word;
    std::memcpy(&word, flags, sizeof word);
    return word == 0;
}
}  // namespace

void World::runPendingStarts() {
    if (!startsPossible_) return;
    startsPossible_ = false;  // what Start does from here on counts for the next pass
    // Start may create components; those wait for the next frame's pass.
    const size_t n = unstarted_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = unstarted_[i];
        if (b && b->awoken_ && !b->started_ && runnable(b->owner_, b->enabled_, b->destroyRequested_)) {
            b->started_ = true;
            b->Start();
        }
    }
    // Keep the ones still waiting (inactive, disabled, or made during this pass), in order.
    size_t kept = 0;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (!b || b->started_) continue;
        b->unstartedSlot_ = kept;
        unstarted_[kept++] = b;
    }
    unstarted_.resize(kept);
}

void World::runPausedUpdates() {
    // Rare and short-lived: a plain pass, without the pruning and prefetching of runUpdates.
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (!b || !b->started_ || !runnable(b->owner_, b->enabled_, b->destroyRequested_)) continue;
        if (b->updatesWhilePaused()) b->Update();
    }
}

void World::updaterActivityChanged(const Behaviour& b, bool active) {
    if (b.updateSlot_ < updaters_.size() && updaters_[b.updateSlot_] == &b) updaterActive_[b.updateSlot_] = active;
}

void World::dropUpdater(const Behaviour& b) {
    if (b.updateSlot_ < updaters_.size() && updaters_[b.updateSlot_] == &b) {
        updaters_[b.updateSlot_] = nullptr;
        updaterActive_[b.updateSlot_] = 0;
        ++updaterGaps_;
    }
}

void World::runUpdates() {
    const size_t n = updaters_.size();
    // Most of this pass is waiting for components and their objects to arrive from memory: the
    // switched-off ones (pooled bullets and effects) are told apart by updaterActive_ alone, and
    // the others are asked for a few turns ahead. A set flag means that a component is in the
    // slot and its object is on in the tree (the flag is cleared with every removal from the list
    // and follows GameObject::refreshActivity), so only the rest is asked of the component.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (!updaterActive_[i]) {
            // A pool's run of switched-off ones is passed over eight at a time.
            while (i + 8 < n && noneActive(&updaterActive_[i + 1])) i += 8;
            continue;
        }
        if (i + 2 * kAhead < n && updaterActive_[i + 2 * kAhead]) __builtin_prefetch(updaters_[i + 2 * kAhead]);
        if (i + kAhead < n && updaterActive_[i + kAhead])
            __builtin_prefetch(&updaters_[i + kAhead]->owner_->activeInHierarchy_);
        Behaviour* b = updaters_[i];
        if (!b->started_ || !b->enabled_ || b->destroyRequested_ || b->owner_->isDestroyed()) continue;
        b->Update();  // one without an Update of its own leaves the list in it (Behaviour::Update)
    }
    if (updaters_.size() > 64 && updaterGaps_ * 2 > updaters_.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < updaters_.size(); ++i) {
            Behaviour* b = updaters_[i];
            if (!b) continue;
            b->updateSlot_ = kept;
            updaterActive_[kept] = updaterActive_[i];
            updaters_[kept++] = b;
        }
        updaters_.resize(kept);
        updaterActive_.resize(kept);
        updaterGaps_ = 0;
    }
}

void World::forgetBehaviour(Behaviour* b) {
    if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) {
        behaviours_[b->slot_] = nullptr;
        ++destroyedSlots_;
    }
    if (!b->started_ && b->unstartedSlot_ < unstarted_.size() && unstarted_[b->unstartedSlot_] == b)
        unstarted_[b->unstartedSlot_] = nullptr;
    dropUpdater(*b);
}

void World::runDestroys() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Behaviour*> comps;
        comps.swap(componentDestroyQueue_);
        for (Behaviour* b : comps) {
            if (b->owner_->isDestroyed()) continue;  // goes with its object below
            destroyComponentNow(b);
        }
        std::vector<std::weak_ptr<GameObject>> objs;
        for (GameObject* o : destroyQueue_) objs.push_back(o->weak());
        destroyQueue_.clear();
        for (auto& w : objs)
            if (auto o = w.lock()) destroyNow(o.get());
    }
    // Keep the creation-order list short when many components went.
    const size_t live = behaviours_.size() - destroyedSlots_;
    if (behaviours_.size() > 64 && live * 2 < behaviours_.size()) {
        behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
        destroyedSlots_ = 0;
    }
}

void World::destroyComponentNow(Behaviour* b) {
    b->destroyRequested_ = true;
    ++b->owner_->componentsChanged_;
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->OnDisable();
    }
    if (b->awoken_) b->OnDestroy();
    for (auto& s : systems_)
        if (s) s->componentDestroyed(*b);
    forgetBehaviour(b);
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), b), pendingAwake_.end());
    auto& comps = b->owner_->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [b](const auto& c) { return c.get() == b; }), comps.end());
}

void World::destroyNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // Hold the whole subtree until the links between its objects are cut.
    std::vector<std::shared_ptr<GameObject>> keep;
    keep.reserve(subtree.size());
    for (GameObject* o : subtree) keep.push_back(o->shared_from_this());
    for (GameObject* o : subtree) o->destroyRequested_ = true;
    if (object->activeInHierarchy()) object->propagateActivity(false);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            Behaviour* b = c.get();
            b->destroyRequested_ = true;
            if (b->awoken_) b->OnDestroy();
            for (auto& s : systems_)
                if (s) s->componentDestroyed(*b);
            forgetBehaviour(b);
        }
        for (auto& s : systems_)
            if (s) s->objectDestroyed(*o);
    }
    if (!pendingAwake_.empty()) {
        pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(),
                                           [&](Behaviour* b) {
                                               return std::find(subtree.begin(), subtree.end(), b->owner_) !=
                                                      subtree.end();
                                           }),
                            pendingAwake_.end());
    }
    object->transform().detachFromParent();
    std::vector<const GameObject*> dead(subtree.begin(), subtree.end());
    std::sort(dead.begin(), dead.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::shared_ptr<GameObject>& o) {
                                      return std::binary_search(dead.begin(), dead.end(), o.get());
                                  }),
                   objects_.end());
    // Clear the children links so the dying objects do not point at each other.
    for (GameObject* o : subtree) {
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        o->transform().worldRotationValid_ = false;
        o->activeInHierarchy_ = o->activeSelf_;
    }
}

}  // namespace eng
