#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;
class Routine;
struct RoutineHandle;

// The two flags of an object that its components are asked for every frame (by the update pass,
// the trigger step, the tweens, the particle phase). GameObject keeps them in this base so that
// a component answers from them here, in line, without GameObject's definition.
class ObjectFlags {
protected:
    friend class Behaviour;
    bool activeInHierarchy_ = true;  // activeSelf here and in every ancestor
    bool destroyRequested_ = false;  // Destroy was asked for; the object goes at the frame's end
};

// The world's flag that components ask for every frame (particle systems, animators), kept in a
// base of World so that a component answers in line, as with ObjectFlags.
class WorldFlags {
protected:
    friend class Behaviour;
    bool drawn_ = true;  // World::drawn
};

// A component on a GameObject. The frame loop calls the hooks at fixed moments:
//   Awake, then OnEnable (if active) back to back when created;
//   Start once, before the first Update; Update every frame while active and enabled;
//   OnTriggerEnter when a trigger contact begins; OnDisable when it or an ancestor is
//   deactivated; OnDestroy at the end of the frame in which it was destroyed.
class Behaviour {
public:
    virtual ~Behaviour();
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && ownerFlags_ && ownerFlags_->activeInHierarchy_; }
    // True from the moment Destroy was asked for (the component itself or its object).
    bool isDestroyed() const { return destroyRequested_ || (ownerFlags_ && ownerFlags_->destroyRequested_); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Not overridden, the first call takes the component out of the frame's update pass.
    virtual void Update();
    // Whether Update still runs while the world is paused: what the player leaves a pause by
    // (the UI's event system, a pause panel) and what holds its place (a sound source).
    virtual bool updatesWhilePaused() const { return false; }
    // Whether Start and Update change nothing but the picture (a glow turned to the camera, a
    // ring that spins, a label placed and faded): a world that is never drawn gives such a
    // component neither (World::setDrawn). Nothing of the game's rules may read what they set.
    virtual bool changesOnlyTheLook() const { return false; }
    // Whether its world is ever drawn; true for one in no world.
    bool inDrawnWorld() const { return !worldFlags_ || worldFlags_->drawn_; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}

    // Timed routines, owned by this object: they stop when it or an ancestor is deactivated
    // or destroyed (disabling this component alone does not stop them).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls of a method registered under its name; a delay of 0 runs next frame.
    // Cancelled by name, or all at once when the component is destroyed.
    void Invoke(const std::string& methodName, float delaySeconds);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();
    bool IsInvoking(const std::string& methodName) const;
    // Runs a registered method at once; false when there is no such name.
    bool callMethod(std::string_view methodName);

protected:
    // The per-class registry of methods that delayed calls may name.
    void registerMethod(std::string name, std::function<void()> method);

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    const ObjectFlags* ownerFlags_ = nullptr;  // the owner's, set with it
    // The owner's transform and world, kept here: every component's every frame asks for them.
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    const WorldFlags* worldFlags_ = nullptr;  // the world's, set with it
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
    size_t slot_ = 0;  // index in the world's creation-order list
    size_t unstartedSlot_ = 0;  // index in the world's list of those not started, until started
    size_t updateSlot_ = 0;     // index in the world's list of those that may have an Update
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace eng
