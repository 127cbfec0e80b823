#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace eng {

class TweenCore;

// Advances the tweens of one world in the tweens phase, in the order they were made.
// Installed on first use: TweenSystem::of(world). Tweens made or killed by callbacks during
// the phase are safe: new ones wait for the next frame, killed ones are skipped.
class TweenSystem : public FrameSystem {
public:
    static TweenSystem& of(World& world) { return world.systemOf<TweenSystem>(FramePhase::Tweens); }

    // Takes over a new tween; it first moves in the frame after the current one.
    void add(World& world, std::shared_ptr<TweenCore> tween);
    int killAllOf(const GameObject* target, bool complete);
    int countOf(const GameObject* target) const;
    // Tweens driven by this system (not those inside sequences) that are still active.
    size_t activeCount() const;

    void step(World& world, float dt) override;
    void objectDestroyed(GameObject& object) override;

private:
    // Calls visit(tween) for every tween, those inside sequences included, over a held list:
    // killing a sequence lets go of its tweens, callbacks may drop handles.
    template <class Visit>
    void forEveryTween(Visit&& visit);

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> scratch_;  // forEveryTween's list, kept
    bool scratchInUse_ = false;
};

}  // namespace eng
