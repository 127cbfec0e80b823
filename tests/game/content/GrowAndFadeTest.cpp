#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/GrowAndFade.h"

// A flash grows and fades over its duration, hides its renderer at the end and stays so, and
// every enable plays it again from the start.
TEST(GrowAndFade, GrowsFadesHidesAndPlaysAgainOnEnable) {
    eng::World w;
    eng::GameObject* o = nullptr;
    eng::MeshRenderer* r = nullptr;
    {
        eng::World::BuildScope scope(w);
        o = w.CreateGameObject("flash");
        r = o->AddComponent<eng::MeshRenderer>(nullptr, eng::Material::create(eng::ShaderKind::Additive, eng::Color(1, 1, 1, 0.8f)));
        auto* g = o->AddComponent<GrowAndFade>();
        g->duration = 0.4f;
        g->startScale = 0.5f;
        g->endScale = 2.0f;
    }
    auto scale = [&] { return o->transform().localScale().x; };
    auto alpha = [&] { return r->material()->color().a; };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FLOAT_EQ(scale(), 0.5f);
        EXPECT_TRUE(r->enabled());
        w.step(0.2f);  // halfway: eased out, three quarters of the growth
        EXPECT_NEAR(scale(), 0.5f + 1.5f * 0.75f, 1e-4f);
        EXPECT_NEAR(alpha(), 0.4f, 1e-4f);
        w.step(0.25f);
        EXPECT_FLOAT_EQ(scale(), 2.0f);
        EXPECT_FALSE(r->enabled()) << "hidden at the end";
        o->transform().setLocalScale(eng::Vec3(3));
        w.step(0.1f);
        EXPECT_FLOAT_EQ(scale(), 3.0f) << "left alone once finished";
        EXPECT_FALSE(r->enabled());
        o->SetActive(false);
        o->SetActive(true);
    }
}
