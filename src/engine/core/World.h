#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace eng {

class World;

// A template: a function that builds a fresh copy of an object tree under a parent
// (nullptr: top level) and returns its root.
using Prefab = std::function<GameObject*(World&, GameObject* parent)>;

// The phases of a frame that the runtime's modules plug into.
enum class FramePhase { Triggers, Routines, DelayedCalls, Tweens, Particles, Count };

// A runtime module stepped once a frame in its phase (physics, routines, delayed calls,
// tweens). It hears about objects being destroyed, and about objects leaving the active tree
// when it is built to take those notices.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void step(World& world, float dt) = 0;
    // Called only for a system built as taking deactivations: every object of a subtree
    // switched off is a notice, and most systems have nothing to do with it.
    virtual void objectDeactivated(GameObject& /*object*/) {}
    virtual void objectDestroyed(GameObject& /*object*/) {}
    virtual void componentDestroyed(Behaviour& /*component*/) {}
    bool takesDeactivations() const { return takesDeactivations_; }

protected:
    explicit FrameSystem(bool takesDeactivations = false) : takesDeactivations_(takesDeactivations) {}

private:
    bool takesDeactivations_;
};

// Draws the world after each frame; absent when headless.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void render(World& world) = 0;
};

// Everything alive in the game and the frame loop that drives it.
//
// One frame, in this fixed order:
//   1. time        deltaTime and smoothDeltaTime advance
//   2. input       queued pointer events are applied
//   3. starts      Start for every component not yet started (creation order)
//   4. updates     Update for every started, active and enabled component (creation order)
//   5. triggers    contact begin between colliders
//   6. routines    timed routines whose wait is over resume
//   7. delayed     delayed calls that are due run
//   8. tweens      tweens advance; completions fire
//   9. particles   particle systems move their particles and emit, from where this frame left
//                  their emitters
//  10. destroys    objects and components destroyed this frame go (OnDisable, OnDestroy)
//  11. scene       a requested scene load happens
//  12. render      the renderer, if any, draws
// Components created during a frame get Start before their first Update, in the next frame.
//
// A paused world still steps frames, so that the player can leave the pause: time counts the
// frame without adding game time (deltaTime 0), input and starts run, updates run only for
// components whose updatesWhilePaused() says so, and triggers, routines, delayed calls, tweens
// and particles wait. Destroys, the scene switch and the render go on. Everything that waited
// goes on from where it stood when the pause ends. Loading a scene ends a pause.
class World : public WorldFlags {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in. Set by the most recently constructed World.
    static World& current();
    static bool hasCurrent();

    // --- objects ---
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Takes effect at the end of the frame; until then the object is still in the tree but
    // isDestroyed() is true, it gets no more updates, routines or contacts.
    void Destroy(GameObject* object);
    void Destroy(Behaviour* component);
    // Destroys at once, with OnDisable/OnDestroy (for tear-down and tests).
    void DestroyImmediate(GameObject* object);

    // By name among objects active in the hierarchy; a "a/b" path starts at a top-level
    // object. nullptr when none.
    GameObject* Find(std::string_view nameOrPath) const;
    // First active-and-enabled component of type T, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (Behaviour* b : behaviours_)
            if (b && b->isActiveAndEnabled() && !b->isDestroyed())
                if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Behaviour* b : behaviours_)
            if (b && b->isActiveAndEnabled() && !b->isDestroyed())
                if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::shared_ptr<GameObject>>& allObjects() const { return objects_; }

    // --- building ---
    // While a build scope is open, new components wait: when the outermost scope closes,
    // each gets Awake then OnEnable (if active), in creation order. Builders set fields in
    // between, as a loaded scene would have them.
    class BuildScope {
    public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // --- scenes ---
    using SceneBuilder = std::function<void(World&)>;
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    // Loads after the current frame: every object not marked to survive goes.
    // Returns false (and loads nothing) for an unknown name.
    bool LoadScene(const std::string& name);
    // Loads at once (start-up and tests).
    bool LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }

    // --- frames ---
    // Runs one whole frame with the given duration (the fixed-step driver).
    void step(float dt);
    // Holds the game where it is (see above); false lets it go on.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    // Whether anything will ever draw this world; every world is drawn unless told otherwise, so
    // that tests see every component run. A process without a renderer (headless) says false
    // before it builds anything: components that change only the picture
    // (Behaviour::changesOnlyTheLook) then get neither Start nor Update, particle systems make
    // no particles, and animators leave their models unposed. The game's rules run as they do
    // in a window: nothing they read is left out.
    void setDrawn(bool drawn) { drawn_ = drawn; }
    bool drawn() const { return drawn_; }
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    FrameRenderer* renderer() const { return renderer_; }
    // Set by the game to end the run loop.
    void requestQuit(int exitCode = 0) { quitRequested_ = true; exitCode_ = exitCode; }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // --- modules ---
    FrameSystem* system(FramePhase phase) const { return systems_[size_t(phase)].get(); }
    void installSystem(FramePhase phase, std::unique_ptr<FrameSystem> system);
    // The module of a phase, installed on first use.
    template <class S>
    S& systemOf(FramePhase phase) {
        if (!systems_[size_t(phase)]) installSystem(phase, std::make_unique<S>());
        return static_cast<S&>(*systems_[size_t(phase)]);
    }

private:
    friend class GameObject;
    friend class Behaviour;

    void registerBehaviour(Behaviour* b);
    void awakeAndEnable(Behaviour* b);
    void flushPendingAwake();
    void runPendingStarts();
    void runUpdates();
    void runPausedUpdates();
    void runDestroys();
    void destroyNow(GameObject* object);
    void notifyDeactivated(GameObject& object) {
        for (size_t i = 0; i < deactivationTakerCount_; ++i) deactivationTakers_[i]->objectDeactivated(object);
    }
    void destroyComponentNow(Behaviour* b);
    // Takes a component that goes out of the frame's lists.
    void forgetBehaviour(Behaviour* b);
    void switchScene();

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where one was destroyed
    size_t destroyedSlots_ = 0;           // nulls in behaviours_
    // Those not started yet, in creation order (null where one was destroyed): the start pass
    // looks at these only, not at every component of the world.
    std::vector<Behaviour*> unstarted_;
    // Something may have become ready to start since the last start pass: a component woke or
    // was enabled, an object came on in the tree. Without it the pass has nothing to do.
    bool startsPossible_ = false;
    // Those that may have an Update of their own, in creation order; one whose class has none
    // leaves after its first call (most widgets), one that is destroyed leaves a null.
    std::vector<Behaviour*> updaters_;
    size_t updaterGaps_ = 0;
    // Beside each of updaters_, whether it is there and its object active in the tree, written
    // whenever that changes (GameObject::refreshActivity): the update pass passes over the gaps
    // and the switched-off pooled bullets and effects without reaching into each from memory.
    std::vector<unsigned char> updaterActive_;
    void updaterActivityChanged(const Behaviour& b, bool active);
    // Leaves a gap where the component was in updaters_ (it has no Update, or it goes).
    void dropUpdater(const Behaviour& b);
    std::vector<Behaviour*> pendingAwake_;
    int buildDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Behaviour*> componentDestroyQueue_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    Time time_;
    Input input_;
    FrameRenderer* renderer_ = nullptr;
    std::array<std::unique_ptr<FrameSystem>, size_t(FramePhase::Count)> systems_;
    // The systems that take deactivations, in phase order.
    std::array<FrameSystem*, size_t(FramePhase::Count)> deactivationTakers_{};
    size_t deactivationTakerCount_ = 0;
    bool quitRequested_ = false;
    bool paused_ = false;
    int exitCode_ = 0;
    bool inFrame_ = false;
    World* previous_ = nullptr;
};

// Shorthands for game code: the current world.
inline GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr) {
    return World::current().Instantiate(prefab, parent);
}
inline void Destroy(GameObject* object) { World::current().Destroy(object); }
inline void Destroy(Behaviour* component) { World::current().Destroy(component); }

}  // namespace eng
