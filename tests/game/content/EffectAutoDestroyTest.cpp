#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/EffectAutoDestroy.h"

namespace {

eng::ParticleSystem* burst(eng::GameObject* o, float lifetime) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.05f;
    ps->rateOverTime = 0;
    ps->bursts = {eng::ParticleBurst{0, 5, 1, 0.1f}};
    ps->startLifetime = eng::RandomRange(lifetime);
    return ps;
}

// Seconds until the effect's object is gone, stepping at 60 frames a second (-1: still there).
float lifeOf(eng::World& w, eng::GameObject* effect, float limit) {
    const std::weak_ptr<eng::GameObject> watch = effect->weak();
    for (float t = 0; t < limit; t += 1.0f / 60.0f) {
        w.step(1.0f / 60.0f);
        if (watch.expired()) return t;
    }
    return -1;
}

}  // namespace

TEST(EffectAutoDestroy, GoesWhenTheLastLiveSystemOfItsActiveTreeEnds) {
    struct Case {
        const char* what;
        float own, child;  // particle lifetimes; 0: no such system
        bool childActive;
        float goneAfterAtLeast, goneBefore;
    };
    const Case cases[] = {
        {"its own burst", 0.5f, 0, true, 0.5f, 0.7f},
        {"a longer child burst keeps it", 0.2f, 1.0f, true, 1.0f, 1.2f},
        {"an inactive child does not", 0.2f, 1.0f, false, 0.2f, 0.4f},
        {"the time bound ends an endless one", 10.0f, 0, true, 3.9f, 4.2f},
    };
    for (const Case& c : cases) {
        eng::World w;
        eng::GameObject* effect = w.CreateGameObject("effect");
        burst(effect, c.own);
        if (c.child > 0) {
            eng::GameObject* child = w.CreateGameObject("child", effect);
            burst(child, c.child);
            child->SetActive(c.childActive);
        }
        effect->AddComponent<EffectAutoDestroy>();
        const float gone = lifeOf(w, effect, 6);
        EXPECT_GE(gone, c.goneAfterAtLeast) << c.what;
        EXPECT_LT(gone, c.goneBefore) << c.what;
    }
}

// A pooled effect is switched off when it ends, and switched on again it plays and times its
// life afresh: the bound counts from the new start, not from the first.
TEST(EffectAutoDestroy, APooledEffectIsSwitchedOffAndStartsAfreshWhenSwitchedOn) {
    eng::World w;
    eng::GameObject* effect = w.CreateGameObject("effect");
    burst(effect, 0.5f);
    auto* done = effect->AddComponent<EffectAutoDestroy>();
    done->pooled = true;
    done->maxSeconds = 1.5f;
    auto secondsUntilOff = [&] {
        for (float t = 0; t < 6; t += 1.0f / 60.0f) {
            w.step(1.0f / 60.0f);
            if (!effect->activeSelf()) return t;
        }
        return -1.0f;
    };
    const std::weak_ptr<eng::GameObject> watch = effect->weak();
    const float first = secondsUntilOff();
    EXPECT_GE(first, 0.5f);
    EXPECT_LT(first, 0.7f);
    w.step(1.0f / 60.0f);
    EXPECT_FALSE(watch.expired()) << "kept for another use";

    // Twice more, the second time with particles that outlive the bound.
    effect->SetActive(true);
    const float second = secondsUntilOff();
    EXPECT_NEAR(second, first, 0.05f);
    effect->GetComponent<eng::ParticleSystem>()->startLifetime = eng::RandomRange(10.0f);
    effect->SetActive(true);
    const float bounded = secondsUntilOff();
    EXPECT_GE(bounded, 1.45f);
    EXPECT_LT(bounded, 1.6f);
}
