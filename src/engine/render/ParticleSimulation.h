#pragma once
#include <vector>

#include "engine/core/World.h"

namespace eng {

class ParticleSystem;

// Steps every started, active and enabled particle system of a world once a frame, after the
// tweens, in one pass over a list of just those: a fight holds a couple of hundred systems, and
// stepping them as components cost a call and a wait on memory each, switched-off pooled
// effects included. Installed on first use: ParticleSimulation::of(world).
class ParticleSimulation : public FrameSystem {
public:
    static ParticleSimulation& of(World& world) {
        return world.systemOf<ParticleSimulation>(FramePhase::Particles);
    }

    // Systems join when they start or are enabled after starting, and leave when disabled or
    // destroyed; the order of the list is of no consequence.
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    size_t size() const { return systems_.size(); }

    void step(World& world, float dt) override;

private:
    std::vector<ParticleSystem*> systems_;
};

}  // namespace eng
