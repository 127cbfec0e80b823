#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"

namespace eng {

// One live particle, in world space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 1;      // at birth; sizeOverLifetime scales it
    float rotation = 0;  // degrees, in the view plane
    Color color;         // at birth; colour over life multiplies it
};

// A number picked uniformly between min and max for each particle.
struct RandomRange {
    float min = 0, max = 0;
    RandomRange() = default;
    RandomRange(float v) : min(v), max(v) {}
    RandomRange(float lo, float hi) : min(lo), max(hi) {}
    // Defined here so that it is inlined: each particle picks four, most of them fixed numbers.
    float pick() const {
        if (min == max) return min;
        const float lo = std::min(min, max), hi = std::max(min, max);
        return lo + (hi - lo) * Random::lookValue();
    }
};

// count particles at time seconds into each cycle, repeated cycles times interval apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

enum class ParticleShape {
    Point,   // all from the emitter's position, directions over the whole sphere
    Sphere,  // from inside a sphere of `radius`, moving outwards
    Cone,    // from a disc of `radius`, within `angle` degrees of the emitter's up (+y)
};

// A small CPU particle simulation that runs the same with or without a window: the world's
// particle phase (ParticleSimulation, after the tweens) steps it with the frame time while it
// is started, active and enabled, and the backend draws `particles()` as camera-facing quads.
//
// A run lasts `duration` seconds after `startDelay`; during it particles are emitted at
// `rateOverTime` per second plus the bursts; with `loop` the run repeats. The system is alive
// while it emits or any of its particles lives. Effects are reused from a pool, so with
// `playOnAwake` it starts afresh every time it is enabled; disabling it stops and clears it.
class ParticleSystem : public Behaviour {
public:
    // The particle phase reads these and the run's state below of every system every frame, so
    // they come first and together, on two cache lines of their own (the phase asks for them
    // ahead): spread over the object they were five lines a system, a wait on memory each.
    // --- main ---
    alignas(64) float duration = 1.0f;
    bool loop = false;
    float startDelay = 0;
    Vec3 gravity{0, 0, 0};  // world units per second squared
    float drag = 0;         // fraction of speed lost per second
    // --- emission ---
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

private:
    friend class ParticleSimulation;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    // The looping cycle the last emission fell in, and the cycle length it was found for.
    float cycleIndex_ = -1;
    float cycleOf_ = 0;
    // floor(rate x t) found last, with its t and rate: the next frame's count starts from it.
    float rateAt_ = -1;
    float rateOf_ = 0;
    float rateFloor_ = 0;

public:
    // --- main, at birth ---
    RandomRange startLifetime{1.0f};
    RandomRange startSpeed{2.0f};
    RandomRange startSize{0.3f};
    RandomRange startRotation{0.0f};
    Color startColor = Color::white();
    // A second colour: each particle's start colour is picked between the two.
    Color startColor2 = Color::white();
    bool randomBetweenColors = false;
    int maxParticles = 200;
    bool playOnAwake = true;

    // --- shape ---
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.2f;
    float angle = 25;  // cone half-angle in degrees

    // --- over lifetime ---
    // The colour is multiplied by a blend from white to endColor over the life; with fadeOut
    // the alpha falls to 0 at the end.
    Color endColor = Color::white();
    bool fadeOut = true;
    float endSize = 1.0f;  // size multiplier reached at the end of life

    // --- look ---
    bool additive = true;
    std::shared_ptr<Texture> texture;  // none: a soft round dot

    // Starts a run (from the beginning, when not already playing); children too when asked.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emitting, or any particle alive; with children also any particle system below.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Emits count particles at once (outside the bursts).
    void Emit(int count);
    // Advances by dt seconds (the particle phase does this with the frame time).
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour and size now, the over-lifetime changes applied (what is drawn).
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current run, delay included.
    float time() const { return time_; }

    // In a world that is never drawn a system never plays and emits nothing: no particle of it
    // would be seen, and an effect that waits for its particles is done at once.
    bool changesOnlyTheLook() const override { return true; }
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Where new particles start: the emitter's world placement, as a scale and a translation
    // while nothing up its tree is rotated (most effects), otherwise as its matrix and turn,
    // which only then are made (set up for nothing, they cost each emission a tenth of its work).
    struct Turned {
        Mat4 toWorld;
        Quat rotation;
    };
    struct Placement {
        Vec3 scale{1, 1, 1}, translation{0, 0, 0};
        const Turned* turned = nullptr;
    };
    // One particle from the emitter at placement; the caller has seen that the cap leaves room.
    void spawn(const Placement& placement);
    // How many particles the run owes over [from, to) (times after the delay): the bursts whose
    // moments fall in it and the rate's share, over every cycle it spans. Simulate makes them in
    // one batch: the very particles of one batch per burst and rate in turn, as nothing moves
    // the emitter or draws from the stream in between (saturates at the largest int, past any cap).
    int owedBetween(float from, float to);
    // How many particles the rate owes over [a, b) of a cycle: floor(rate x b) - floor(rate x a).
    int dueBetween(float rate, float a, float b);
    // Calls visit(system) for each particle system below this one (its object's other systems
    // and its children's, inactive ones too) until one returns true; whether one did.
    template <class Visit>
    bool forEachChildSystem(Visit&& visit) const;

    bool started_ = false;
    int simulationSlot_ = -1;  // place in the world's ParticleSimulation, -1 outside it
};

}  // namespace eng
