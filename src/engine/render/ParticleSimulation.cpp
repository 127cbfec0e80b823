#include "engine/render/ParticleSimulation.h"

#include "engine/render/ParticleSystem.h"

namespace eng {

void ParticleSimulation::add(ParticleSystem& system) {
    if (system.simulationSlot_ >= 0) return;
    system.simulationSlot_ = int(systems_.size());
    systems_.push_back(&system);
}

void ParticleSimulation::remove(ParticleSystem& system) {
    const int slot = system.simulationSlot_;
    if (slot < 0 || size_t(slot) >= systems_.size() || systems_[size_t(slot)] != &system) return;
    ParticleSystem* last = systems_.back();
    systems_[size_t(slot)] = last;
    last->simulationSlot_ = slot;
    systems_.pop_back();
    system.simulationSlot_ = -1;
}

namespace {
// Asks for the lines of a system the step reads: its header (whether it was destroyed) and the
// two lines of what it simulates by, which the header of ParticleSystem puts together.
void prefetchSystem(const ParticleSystem& s) {
    const char* running = reinterpret_cast<const char*>(&s.duration);
    __builtin_prefetch(&s);
    __builtin_prefetch(running);
    __builtin_prefetch(running + 64);
}
}  // namespace

void ParticleSimulation::step(World&, float dt) {
    // Simulate never enables, disables or destroys anything, so the list holds still.
    constexpr size_t kAhead = 4;
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) prefetchSystem(*systems_[i + 2 * kAhead]);
        if (i + kAhead < n) __builtin_prefetch(systems_[i + kAhead]->particles_.data());
        ParticleSystem& s = *systems_[i];
        // Most pooled effects sit finished between uses; one destroyed this frame goes at its end.
        if ((!s.playing_ && s.particles_.empty()) || s.isDestroyed()) continue;
        s.Simulate(dt);
    }
}

}  // namespace eng
