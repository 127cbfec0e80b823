#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineState.h"

namespace eng {

// Runs the timed routines of one world in the routines phase. Installed on first use:
//     RoutineSystem::of(world)
// A routine runs at once up to its first wait when started. In each later frame, waits that
// are over resume in the order the routines were started. All routines of an object stop
// (frames destroyed, never resumed) when it leaves the active tree or is destroyed; a
// component's own routines also stop when that component is destroyed. Routines never resume
// for an owner whose destruction is pending.
class RoutineSystem : public FrameSystem {
public:
    // Takes deactivations: an object switched off stops its routines.
    RoutineSystem() : FrameSystem(true) {}
    ~RoutineSystem() override;

    static RoutineSystem& of(World& world) { return world.systemOf<RoutineSystem>(FramePhase::Routines); }

    // Runs `routine` for `owner` up to its first wait. An owner that is inactive in the
    // hierarchy or destroyed gets a warning and an empty handle (the routine does not run).
    RoutineHandle start(Behaviour& owner, Routine routine);
    // Stops one routine; safe from inside any routine, that one included (a routine that stops
    // itself runs on to its next wait and is destroyed there).
    void stop(const RoutineHandle& handle);
    void stopAll(const Behaviour& owner);
    void stopAllOf(const GameObject& object);
    // Routines that have neither finished nor been stopped.
    size_t liveCount() const;

    void step(World& world, float dt) override;
    void objectDeactivated(GameObject& object) override;
    void objectDestroyed(GameObject& object) override;
    void componentDestroyed(Behaviour& component) override;

private:
    void resume(RoutineState& state);
    void stopState(RoutineState& state);
    void release(RoutineState& state);

    // Drops the finished and stopped ones from routines_, in order.
    void sweep();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    // Routines of each object not swept away yet: never fewer than those still running, so an
    // object with none is skipped without a search (every pooled bullet is switched off).
    std::unordered_map<const GameObject*, int> perObject_;
    std::vector<const GameObject*> gone_;  // destroyed with routines not swept yet
    bool stepping_ = false;
};

}  // namespace eng
