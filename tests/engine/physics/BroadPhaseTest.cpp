#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SweepAndPrune.h"

using namespace eng;

// Counts heap allocations while a test asks for it; the rest of the program is not affected.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// This program's new is malloc, so free is its match; GCC cannot see that once it inlines the
// delete and warns of a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using PairSet = std::set<std::pair<uint32_t, uint32_t>>;

PairSet bruteForce(const std::vector<ColliderShape>& shapes) {
    PairSet out;
    for (uint32_t i = 0; i < shapes.size(); ++i)
        for (uint32_t j = i + 1; j < shapes.size(); ++j)
            if (shapesOverlap(shapes[i], shapes[j])) out.insert({i, j});
    return out;
}

// Shapes of mixed kind and size; spreadX/Y/Z set how widely the centres scatter on each axis.
std::vector<ColliderShape> scatter(size_t n, Vec3 spread, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ColliderShape> shapes;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 c(unit(rng) * spread.x, unit(rng) * spread.y, unit(rng) * spread.z);
        if (i % 3 == 0)
            shapes.push_back(ColliderShape::sphere(c, 0.1f + unit(rng)));
        else
            shapes.push_back(ColliderShape::box({c, Vec3(0.1f + unit(rng), 0.1f + unit(rng), 0.1f + 2 * unit(rng))}));
    }
    return shapes;
}

}  // namespace

TEST(SweepAndPrune, FindsExactlyThePairsABruteForceFinds) {
    // Unit boxes on a unit grid: every neighbour touches exactly, by a face, an edge or a corner.
    std::vector<ColliderShape> grid;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 8; ++z) grid.push_back(ColliderShape::box({Vec3(x, y, z), Vec3(0.5f)}));
    struct Case {
        const char* what;
        std::vector<ColliderShape> shapes;
    } cases[] = {
        {"sparse field", scatter(3000, {200, 5, 200}, 1)},
        {"dense field", scatter(1500, {20, 20, 20}, 2)},
        {"a lane along z", scatter(2000, {6, 1, 400}, 3)},
        {"all stacked on one spot", scatter(300, {0, 0, 0}, 4)},
        {"one flat sheet", scatter(1000, {100, 0, 100}, 5)},
        {"a grid of touching boxes", grid},
        {"a single shape", scatter(1, {1, 1, 1}, 6)},
        {"none", {}},
    };
    SweepAndPrune sweep;  // one instance throughout: reused buffers must not leak old results
    std::vector<SweepAndPrune::Pair> pairs;
    for (const Case& c : cases) {
        sweep.findPairs(c.shapes, pairs);
        PairSet found;
        for (const auto& p : pairs) {
            EXPECT_LT(p.a, p.b) << c.what;
            EXPECT_TRUE(found.insert({p.a, p.b}).second) << c.what << ": pair reported twice";
        }
        const PairSet want = bruteForce(c.shapes);
        EXPECT_EQ(found, want) << c.what;
        EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        })) << c.what;
        if (c.shapes.size() >= 100) {
            EXPECT_GT(want.size(), 0u) << c.what << ": the case tests nothing";
        }
    }
}

TEST(SweepAndPrune, AnOrderKeptFromStepToStepFindsThePairsABruteForceFinds) {
    // One sweep over a field that moves a little each step, as the trigger step gives it: the
    // order of the last step is its start. Between the steps shapes come and go at the end,
    // the whole list is given backwards (far out of order), and the field turns from lying
    // along x to lying along z (another sweep axis).
    std::vector<ColliderShape> shapes = scatter(600, {120, 2, 12}, 7);
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> nudge(-0.4f, 0.4f);
    struct Change {
        int step;
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {5, "the last 50 shapes gone", [&] { shapes.resize(shapes.size() - 50); }},
        {9, "80 new shapes at the end",
         [&] {
             const auto more = scatter(80, {120, 2, 12}, 9);
             shapes.insert(shapes.end(), more.begin(), more.end());
         }},
        {13, "the list given backwards", [&] { std::reverse(shapes.begin(), shapes.end()); }},
        {17, "the field turned to lie along z",
         [&] {
             for (ColliderShape& s : shapes) {
                 std::swap(s.bounds.center.x, s.bounds.center.z);
                 std::swap(s.bounds.extents.x, s.bounds.extents.z);
                 s.center = s.bounds.center;
             }
         }},
        {21, "all but three gone", [&] { shapes.resize(3); }},
        {23, "none left", [&] { shapes.clear(); }},
        {24, "a new field", [&] { shapes = scatter(400, {40, 2, 40}, 10); }},
    };
    SweepAndPrune sweep;
    std::vector<SweepAndPrune::Pair> pairs;
    size_t next = 0;
    for (int step = 0; step < 28; ++step) {
        const char* what = "moved a little";
        if (next < changes.size() && changes[next].step == step) {
            what = changes[next].what;
            changes[next++].apply();
        }
        for (ColliderShape& s : shapes) {
            s.bounds.center += Vec3(nudge(rng), 0, nudge(rng));
            s.center = s.bounds.center;
        }
        sweep.findPairs(shapes, pairs);
        PairSet found;
        for (const auto& p : pairs) found.insert({p.a, p.b});
        const PairSet want = bruteForce(shapes);
        EXPECT_EQ(found.size(), pairs.size()) << "step " << step << " (" << what << "): a pair reported twice";
        EXPECT_EQ(found, want) << "step " << step << " (" << what << ")";
        if (shapes.size() >= 400) {
            EXPECT_GT(want.size(), 50u) << "step " << step << ": the field tests nothing";
        }
    }
}

TEST(SweepAndPrune, RandomFieldsOfEveryShapeFindThePairsABruteForceFinds) {
    // Many random fields, each of a size and a shape drawn at random, one sweep throughout: the
    // fields that spread across the sweep axis are cut into bands, the others swept whole, and
    // a pair that shares several bands must still be reported once.
    struct Kind {
        const char* what;
        Vec3 spread;
        float sizeScale;  // the shapes' sizes are scatter's times this
        size_t most;      // shapes at most
    };
    const Kind kinds[] = {
        {"dense square", {12, 2, 12}, 1, 600},
        {"sparse square", {300, 4, 300}, 1, 1500},
        {"thin lane", {3, 1, 250}, 1, 1000},
        {"all overlapping", {1, 1, 1}, 4, 150},
        {"points on a sheet", {60, 0, 60}, 0, 1000},
        {"tall and wide", {80, 80, 3}, 0.5f, 1000},
    };
    std::mt19937 rng(20);
    std::uniform_real_distribution<float> nudge(-0.5f, 0.5f);
    SweepAndPrune sweep;
    std::vector<SweepAndPrune::Pair> pairs;
    size_t banded = 0, pairsChecked = 0;
    for (unsigned seed = 0; seed < 30; ++seed) {
        for (const Kind& kind : kinds) {
            const size_t n = std::uniform_int_distribution<size_t>(0, kind.most)(rng);
            std::vector<ColliderShape> shapes = scatter(n, kind.spread, seed * 31 + 7);
            for (ColliderShape& s : shapes) {
                s.bounds.extents *= kind.sizeScale;
                s.radius *= kind.sizeScale;
            }
            // Three steps of the same field moving, as the trigger step gives it.
            for (int step = 0; step < 3; ++step) {
                for (ColliderShape& s : shapes) {
                    s.bounds.center += Vec3(nudge(rng), 0, nudge(rng));
                    s.center = s.bounds.center;
                }
                sweep.findPairs(shapes, pairs);
                banded += sweep.bandCount() > 1;
                PairSet found;
                for (const auto& p : pairs) found.insert({p.a, p.b});
                const PairSet want = bruteForce(shapes);
                ASSERT_EQ(found.size(), pairs.size()) << kind.what << ", seed " << seed << ": a pair reported twice";
                ASSERT_EQ(found, want) << kind.what << ", seed " << seed << ", " << shapes.size() << " shapes, step "
                                       << step << ", " << sweep.bandCount() << " bands";
                pairsChecked += want.size();
            }
        }
    }
    EXPECT_GT(banded, 150u) << "too few fields were cut into bands";
    EXPECT_GT(pairsChecked, 100000u);
}

TEST(SweepAndPrune, BoxesTouchingAtTheBandsEdgesAreFound) {
    // A square of unit boxes on a unit grid, as wide as deep: every neighbour touches by a face,
    // an edge or a corner, and with 32 across the bands' edges fall on the faces.
    for (const int side : {32, 40, 64}) {
        std::vector<ColliderShape> grid;
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z) grid.push_back(ColliderShape::box({Vec3(x, 0, z), Vec3(0.5f)}));
        SweepAndPrune sweep;
        std::vector<SweepAndPrune::Pair> pairs;
        sweep.findPairs(grid, pairs);
        EXPECT_GT(sweep.bandCount(), 1u) << side;
        // Each box touches its eight neighbours: the pairs along rows and columns and both diagonals.
        const size_t s = size_t(side);
        EXPECT_EQ(pairs.size(), 2 * s * (s - 1) + 2 * (s - 1) * (s - 1)) << side;
        PairSet found;
        for (const auto& p : pairs) found.insert({p.a, p.b});
        EXPECT_EQ(found, bruteForce(grid)) << side;
    }
}

TEST(SweepAndPrune, SkipDropsPairsBeforeTheyAreReported) {
    const auto shapes = scatter(400, {10, 10, 10}, 3);
    SweepAndPrune sweep;
    std::vector<SweepAndPrune::Pair> pairs;
    sweep.findPairs(shapes, pairs, [](uint32_t a, uint32_t b) { return (a + b) % 2 == 0; });
    const PairSet all = bruteForce(shapes);
    PairSet want;
    for (const auto& p : all)
        if ((p.first + p.second) % 2 != 0) want.insert(p);
    ASSERT_LT(want.size(), all.size());
    ASSERT_GT(want.size(), 0u);
    PairSet found;
    for (const auto& p : pairs) found.insert({p.a, p.b});
    EXPECT_EQ(found, want);
}

namespace {
struct Counter : Behaviour {
    long* hits;
    explicit Counter(long* h) : hits(h) {}
    void OnTriggerEnter(Collider*) override { ++*hits; }
};
}  // namespace

TEST(PhysicsStep, ManyMovingCollidersBeginContactsExactlyAsABruteForceSays) {
    long hits = 0;
    World w;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0.0f, 60.0f), step(-1.5f, 1.5f);
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 1200; ++i) {
        GameObject* o = w.CreateGameObject("o");
        o->transform().setLocalPosition({pos(rng), 0, pos(rng)});
        Collider* c;
        if (i % 2) {
            auto* s = o->AddComponent<SphereCollider>();
            s->radius = 0.6f;
            c = s;
        } else {
            auto* b = o->AddComponent<BoxCollider>();
            b->size = {1, 1, 1.5f};
            c = b;
        }
        o->AddComponent<Counter>(&hits);
        objects.push_back(o);
        colliders.push_back(c);
    }
    auto& physics = w.systemOf<PhysicsSystem>(FramePhase::Triggers);
    PairSet before;
    for (int frame = 0; frame < 6; ++frame) {
        std::vector<ColliderShape> shapes;
        for (Collider* c : colliders) shapes.push_back(c->worldShape());
        const PairSet now = bruteForce(shapes);
        size_t begun = 0;
        for (const auto& p : now) begun += before.count(p) == 0;

        hits = 0;
        w.step(1.0f / 60);
        EXPECT_EQ(hits, long(begun * 2)) << "frame " << frame;
        EXPECT_EQ(physics.contactCount(), now.size()) << "frame " << frame;
        for (const auto& p : now) ASSERT_TRUE(physics.inContact(*colliders[p.first], *colliders[p.second]));
        if (frame == 0) {
            EXPECT_GT(begun, 50u);
        }

        before = now;
        for (GameObject* o : objects) o->transform().Translate({step(rng), 0, step(rng)});
    }
}

TEST(PhysicsStep, AWarmStepAllocatesNothing) {
    long hits = 0;
    World w;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = w.CreateGameObject("o");
        o->transform().setLocalPosition({float(i % 20), 0, float(i / 20)});
        o->AddComponent<BoxCollider>()->size = {0.8f, 1, 0.8f};
        o->AddComponent<Counter>(&hits);
        objects.push_back(o);
    }
    // Two layouts in turn: spread apart, then shifted so that neighbours touch; every other
    // step begins hundreds of contacts.
    auto layout = [&](bool touching) {
        for (size_t i = 0; i < objects.size(); ++i) {
            const float grow = touching ? 0.75f : 1.0f;
            objects[i]->transform().setLocalPosition({float(i % 20) * grow, 0, float(i / 20) * grow});
        }
    };
    for (int i = 0; i < 5; ++i) {  // ends spread apart
        layout(i % 2 == 1);
        w.step(1.0f / 60);
    }
    hits = 0;
    layout(true);  // outside the count: only the step is measured
    g_allocations = 0;
    g_counting = true;
    w.systemOf<PhysicsSystem>(FramePhase::Triggers).step(w, 1.0f / 60);
    g_counting = false;
    EXPECT_GT(hits, 500);
    EXPECT_EQ(g_allocations.load(), 0);
}
