#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSimulation.h"

namespace eng {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

float look() { return Random::lookValue(); }

// Bits of one draw as a number in [-1, 1): the shapes below cut two or three from one draw.
inline float signedFrom(std::uint64_t bits, int width) {
    return float(bits & ((std::uint64_t(1) << width) - 1)) * (2.0f / float(std::uint64_t(1) << width)) - 1.0f;
}

// A uniform point of the unit disc, by rejection, as two numbers of one draw.
Vec2 randomInDisc() {
    for (;;) {
        const std::uint64_t bits = Random::lookBits();
        const Vec2 p(signedFrom(bits, 32), signedFrom(bits >> 32, 32));
        const float s = glm::dot(p, p);
        if (s < 1 && s > 1e-12f) return p;
    }
}

// A uniform direction: a point of the disc lifted onto the sphere (Marsaglia), with no sine
// or cosine.
Vec3 randomUnit() {
    const Vec2 p = randomInDisc();
    const float s = glm::dot(p, p);
    const float k = 2 * std::sqrt(1 - s);
    return {p.x * k, p.y * k, 1 - 2 * s};
}

// A uniform point of the unit ball, not too near its centre to have a direction: three
// numbers of 21 bits from each draw.
Vec3 randomInBall() {
    for (;;) {
        const std::uint64_t bits = Random::lookBits();
        const Vec3 p(signedFrom(bits, 21), signedFrom(bits >> 21, 21), signedFrom(bits >> 42, 21));
        const float s = glm::dot(p, p);
        if (s <= 1 && s > 1e-12f) return p;
    }
}

// A uniform direction in the plane, as (cos, sin) of a uniform angle.
Vec2 randomCircle() {
    const Vec2 p = randomInDisc();
    return p / std::sqrt(glm::dot(p, p));
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Four numbers of a particle taken at once: its velocity and age, or its position and the
// number after it. A vector type of the compiler's (GCC and Clang): four-wide SSE2 on the
// desktop, wasm SIMD where the page is built with it, plain numbers otherwise. Each lane gets
// the very operation its number got one at a time, so the step's numbers are the same.
typedef float Lanes __attribute__((vector_size(16)));

inline Lanes loadLanes(const char* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
inline void storeLanes(char* at, Lanes v) { std::memcpy(at, &v, sizeof v); }

static_assert(offsetof(Particle, velocity) == 3 * sizeof(float) && offsetof(Particle, age) == 6 * sizeof(float),
              "the step takes velocity and age as four lanes, and the position with the number after it");
static_assert(std::is_standard_layout_v<Particle> && sizeof(Particle) == 14 * sizeof(float),
              "a particle is fourteen numbers, moved as its bytes");

static_assert(sizeof(Vec3) == 3 * sizeof(float), "a vector is its three numbers");

// Whether any of v's numbers is other than a zero (NaN counts): one test of their bits, where
// three comparisons of floats cost two branches each. A zero is a float without bits but the sign.
inline bool nonZero(const Vec3& v) {
    std::uint32_t bits[3];
    std::memcpy(bits, &v, sizeof bits);
    return ((bits[0] | bits[1] | bits[2]) & 0x7fffffffu) != 0;
}

// count more owed on top of owed, held at the largest int: past it every cap is reached anyway.
inline int owing(int owed, int count) {
    if (count <= 0) return owed;
    return count > std::numeric_limits<int>::max() - owed ? std::numeric_limits<int>::max() : owed + count;
}

// A frame's step as lanes over (velocity, age): gravity x dt and dt added (-0 where nothing
// falls: it leaves every number as it is, even a zero's sign), then 1 - drag x dt and 1
// multiplied, and the position moved by dt times the velocity.
struct StepLanes {
    Lanes add, keep, dt;
};

// Where the numbers the step leaves as they are begin: the lifetime and all after it.
constexpr size_t kUnmoved = offsetof(Particle, lifetime);
static_assert(kUnmoved == offsetof(Particle, age) + sizeof(float), "the step's lanes end at the age");

// Ages p and, while it lives, writes it moved to `to`: velocity plus gravity x dt, times
// 1 - drag x dt when dragged, then position plus velocity x dt. Whether it lives. `to` is p
// itself, or (Down) the first gap of the dead before it: then the numbers the step leaves
// come along as bytes, where glm's assignments would copy them one at a time, and p's moved
// numbers are written there once rather than in place and copied again.
template <bool Drags, bool Down>
inline bool moveParticle(const Particle& p, Particle& to, const StepLanes& s) {
    const char* const at = reinterpret_cast<const char*>(&p);
    Lanes motion = loadLanes(at + offsetof(Particle, velocity)) + s.add;
    if (motion[3] >= p.lifetime) return false;
    if constexpr (Drags) motion *= s.keep;
    const Lanes position = loadLanes(at) + motion * s.dt;
    char* const into = reinterpret_cast<char*>(&to);
    if constexpr (Down) std::memcpy(into + kUnmoved, at + kUnmoved, sizeof(Particle) - kUnmoved);
    // The fourth lane lands on velocity.x, which the velocity's store then writes again.
    storeLanes(into, position);
    storeLanes(into + offsetof(Particle, velocity), motion);
    return true;
}

// One pass that moves the living and closes the gaps of the dead, in order (the draw order);
// made for dragged systems and the others, so that the loop over the particles tests neither.
// Returns the end of the living. In most frames none of a system's particles dies, so until
// one does everything moves in place and the loop keeps no second place.
template <bool Drags>
Particle* stepParticles(Particle* p, Particle* const last, const StepLanes& s) {
    for (; p != last; ++p)
        if (!moveParticle<Drags, false>(*p, *p, s)) break;
    if (p == last) return last;
    Particle* out = p;  // the first one dead: the living after it move down over it
    for (++p; p != last; ++p)
        if (moveParticle<Drags, true>(*p, *out, s)) ++out;
    return out;
}
}  // namespace

template <class Visit>
bool ParticleSystem::forEachChildSystem(Visit&& visit) const {
    // Walks the tree in place: effects ask this every half second, and a list would allocate.
    // Inactive children count too: they hold nothing, so they never keep the effect alive.
    if (!gameObject()) return false;
    auto walk = [&](auto& self, const GameObject& o) -> bool {
        for (const auto& b : o.components()) {
            auto* p = dynamic_cast<ParticleSystem*>(b.get());
            // A component destroyed on its own is left out; one going with its object is not.
            if (!p || p == this || (p->isDestroyed() && !o.isDestroyed())) continue;
            if (visit(*p)) return true;
        }
        for (const GameObject* c : o.transform().children())
            if (self(self, *c)) return true;
        return false;
    };
    return walk(walk, *gameObject());
}

void ParticleSystem::Play(bool withChildren) {
    if (!inDrawnWorld()) return;
    if (!playing_) {
        playing_ = true;
        time_ = 0;
    }
    if (withChildren) forEachChildSystem([](ParticleSystem& c) { c.Play(false); return false; });
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    if (withChildren) forEachChildSystem([](ParticleSystem& c) { c.Stop(false); return false; });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) forEachChildSystem([](ParticleSystem& c) { c.Clear(false); return false; });
}

bool ParticleSystem::isEmitting() const { return playing_; }

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    return withChildren && forEachChildSystem([](ParticleSystem& c) { return c.IsAlive(false); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || !inDrawnWorld()) return;
    // As many as the cap leaves room for: the particles made one at a time up to it.
    const int made = std::min(count, std::max(maxParticles, 0) - particleCount());
    if (made <= 0) return;
    // The emitter's placement once for the whole batch: it cannot move while particles are made.
    Placement at;
    auto makeAll = [&] {
        for (int i = 0; i < made; ++i) spawn(at);
    };
    if (!gameObject()) return makeAll();
    const Transform& t = transform();
    if (t.axisAlignedToWorld(at.scale, at.translation)) return makeAll();
    const Turned turned{t.localToWorldMatrix(), t.rotation()};
    at.turned = &turned;
    makeAll();
}

void ParticleSystem::spawn(const Placement& at) {
    Vec3 localPos(0), dir(0, 1, 0);
    switch (shape) {
    case ParticleShape::Point:
        dir = randomUnit();
        break;
    case ParticleShape::Sphere: {
        // A uniform point of the ball, leaving straight outwards.
        const Vec3 q = randomInBall();
        dir = q / std::sqrt(glm::dot(q, q));
        localPos = q * radius;
        break;
    }
    case ParticleShape::Cone: {
        // Uniform over the disc; a particle at the rim leaves at the full cone angle.
        const float rr = std::sqrt(look());
        const Vec2 c = randomCircle();
        const Vec3 radial(c.x, 0, c.y);
        localPos = radial * (rr * radius);
        const float tilt = glm::radians(angle) * (radius > 0 ? rr : look());
        dir = Vec3(0, 1, 0) * std::cos(tilt) + radial * std::sin(tilt);
        break;
    }
    }
    Particle p;
    if (!at.turned) {
        // The matrix's own products without its zero terms, and a turn without an axis leaves
        // every direction as it is: the same numbers as the general case below.
        p.position = at.scale * localPos + at.translation;
    } else {
        p.position = Vec3(at.turned->toWorld * Vec4(localPos, 1.0f));
        dir = at.turned->rotation * dir;
    }
    p.velocity = dir * startSpeed.pick();
    p.lifetime = std::max(startLifetime.pick(), 0.001f);
    p.size = startSize.pick();
    p.rotation = startRotation.pick();
    if (randomBetweenColors) {
        const float k = look();
        p.color = {lerp(startColor.r, startColor2.r, k), lerp(startColor.g, startColor2.g, k),
                   lerp(startColor.b, startColor2.b, k), lerp(startColor.a, startColor2.a, k)};
    } else {
        p.color = startColor;
    }
    particles_.push_back(p);
}

// Here, before its one caller, so that it is inlined.
inline int ParticleSystem::dueBetween(float rate, float a, float b) {
    // The floor at a is most often the one found at b the frame before. The one at b is the
    // same number while rate x b stays within it and it plus one, so that most frames of a
    // rate pay no floor: they emit nothing. The very counts of the two floors either way.
    const float fromA = a == rateAt_ && rate == rateOf_ ? rateFloor_ : std::floor(rate * a);
    const float rb = rate * b;
    const float fromB = rb >= fromA && rb < fromA + 1 ? fromA : std::floor(rb);
    rateAt_ = b;
    rateOf_ = rate;
    rateFloor_ = fromB;
    return int(fromB) - int(fromA);
}

// Only Simulate calls it, just below.
inline int ParticleSystem::owedBetween(float from, float to) {
    // Times are within the run after the delay; bursts fire when their moment is in [from, to).
    // Only counted here: with no call inside, the loop keeps its numbers in registers.
    int owed = 0;
    const float cycle = std::max(duration, 0.01f);
    while (from < to) {
        float start = 0.0f;
        if (loop) {
            // floor(from / cycle) * cycle; the division is skipped while from stays well inside
            // the cycle found last time, where the quotient cannot round to another whole number.
            const float lo = cycleIndex_ * cycle, margin = cycle * 1e-4f;
            if (cycleIndex_ >= 0 && cycleOf_ == cycle && from >= lo + margin && from < lo + cycle - margin) {
                start = lo;
            } else {
                cycleIndex_ = std::floor(from / cycle);
                cycleOf_ = cycle;
                start = cycleIndex_ * cycle;
                // At a cycle's turn the quotient can round down to the cycle that just ended
                // (2.45 / 0.35 gives 6.99...), whose end is then from itself: nothing would move
                // on and the run would never leave this loop. That turn starts the next cycle.
                if (start + cycle <= from) start = ++cycleIndex_ * cycle;
            }
        }
        const float end = std::min(to, start + cycle);
        // Never below the cycle's start: the next cycle's start, rounded, can pass from by a hair.
        const float a = std::max(from - start, 0.0f), b = end - start;
        for (const ParticleBurst& burst : bursts)
            for (int k = 0; k < std::max(burst.cycles, 1); ++k) {
                const float at = burst.time + float(k) * burst.interval;
                if (at >= a && at < b) owed = owing(owed, burst.count);
            }
        // Counted from the cycle's start rather than summed step by step, so that rounding
        // never loses a particle: rate r over a whole cycle of d seconds gives floor(r * d).
        // Effects made of bursts alone skip the two floors (a long wait each without SSE4.1).
        if (const float rate = rateOverTime; rate > 0) owed = owing(owed, dueBetween(rate, a, b));
        if (!loop) break;
        from = end;
    }
    return owed;
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    const float keep = std::max(0.0f, 1 - drag * dt);
    const Vec3 dv = gravity * dt;
    const bool falls = nonZero(gravity);
    const StepLanes step{falls ? Lanes{dv.x, dv.y, dv.z, dt} : Lanes{-0.0f, -0.0f, -0.0f, dt},
                         Lanes{keep, keep, keep, 1.0f}, Lanes{dt, dt, dt, dt}};
    Particle* const first = particles_.data();
    Particle* const last = first + particles_.size();
    Particle* const end =
        drag > 0 ? stepParticles<true>(first, last, step) : stepParticles<false>(first, last, step);
    if (end != last) particles_.resize(size_t(end - first));

    if (!playing_) return;
    const float before = time_;
    time_ += dt;
    const float from = std::max(before - startDelay, 0.0f);
    const float to = time_ - startDelay;
    if (to > from) {
        const float runEnd = std::max(duration, 0.01f);
        if (const int owed = owedBetween(from, loop ? to : std::min(to, runEnd)); owed > 0) Emit(owed);
        if (!loop && to >= runEnd) playing_ = false;
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c{p.color.r * lerp(1, endColor.r, t), p.color.g * lerp(1, endColor.g, t), p.color.b * lerp(1, endColor.b, t),
            p.color.a * lerp(1, endColor.a, t)};
    if (fadeOut) c.a *= 1 - t;
    return c;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * lerp(1, endSize, t);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
    if (started_) ParticleSimulation::of(world()).add(*this);
}

void ParticleSystem::Start() {
    started_ = true;
    if (isActiveAndEnabled()) ParticleSimulation::of(world()).add(*this);
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    time_ = 0;
    particles_.clear();
    if (simulationSlot_ >= 0) ParticleSimulation::of(world()).remove(*this);
}

void ParticleSystem::OnDestroy() {
    if (simulationSlot_ >= 0) ParticleSimulation::of(world()).remove(*this);
}

}  // namespace eng
