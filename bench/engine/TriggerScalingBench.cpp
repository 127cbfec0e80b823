// The trigger step with n moving colliders: how its cost grows with n.
//
// The colliders keep the density of a busy lane (about one collider per 2 x 2 square of the
// ground) whatever their number, so the count of touching pairs grows with n as it does in
// play; a fixed-size lane crammed with 1,000 colliders would measure the pairs, not the search.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Counts contact begins so that the reports have a receiver, as the game's do.
class ContactCounter : public eng::Behaviour {
public:
    long long* count = nullptr;
    void OnTriggerEnter(eng::Collider*) override { ++*count; }
};

struct Mover {
    eng::Transform* transform;
    eng::Vec3 velocity;
};

struct Field {
    eng::World world;
    std::vector<Mover> movers;
    long long contacts = 0;
    float half = 0;  // the field spans [-half, half] on x and z

    explicit Field(int n) {
        eng::Random::seed(1234);
        half = std::sqrt(float(n) * 4.0f) * 0.5f;
        for (int i = 0; i < n; ++i) {
            eng::GameObject* o = world.CreateGameObject(std::to_string(i));
            o->transform().setPosition({eng::Random::Range(-half, half), 0.5f, eng::Random::Range(-half, half)});
            // Blocks and the boss are boxes, bullets and orbs spheres: a mix of both, as in play.
            if (i % 3 == 0) {
                o->AddComponent<eng::BoxCollider>()->size = {1.2f, 1.2f, 1.2f};
            } else {
                o->AddComponent<eng::SphereCollider>()->radius = 0.3f;
            }
            o->AddComponent<ContactCounter>()->count = &contacts;
            movers.push_back({&o->transform(), {eng::Random::Range(-3.0f, 3.0f), 0, eng::Random::Range(-3.0f, 3.0f)}});
        }
    }

    void move(float dt) {
        for (Mover& m : movers) {
            eng::Vec3 p = m.transform->localPosition() + m.velocity * dt;
            // Bounce at the edges so the density stays the same.
            for (int axis : {0, 2}) {
                if (p[axis] < -half || p[axis] > half) {
                    m.velocity[axis] = -m.velocity[axis];
                    p[axis] = std::fmax(-half, std::fmin(half, p[axis]));
                }
            }
            m.transform->setLocalPosition(p);
        }
    }
};

void BM_TriggerStep(benchmark::State& state) {
    const int n = int(state.range(0));
    Field field(n);
    constexpr float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) {  // warm the buffers and settle the contacts
        field.move(dt);
        field.world.step(dt);
    }
    auto& physics = static_cast<eng::PhysicsSystem&>(*field.world.system(eng::FramePhase::Triggers));
    const long long before = field.contacts;
    for (auto _ : state) {
        field.move(dt);
        physics.step(field.world, dt);
    }
    state.SetComplexityN(n);
    state.counters["colliders"] = double(physics.colliderCount());
    state.counters["pairs"] = double(physics.contactCount());
    state.counters["begins/step"] =
        benchmark::Counter(double(field.contacts - before) / double(state.iterations()));
}

}  // namespace

// The best-fitting curve among benchmark's models, and the n log n fit with its coefficient.
BENCHMARK(BM_TriggerStep)->Name("TriggerStep/auto")->RangeMultiplier(10)->Range(10, 1000)->Complexity();
BENCHMARK(BM_TriggerStep)
    ->Name("TriggerStep/nlogn")
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Complexity(benchmark::oNLogN);
