#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/GrowAndFade.h"

namespace {

// An object with a renderer of an additive white at alpha 0.8 and a flash of 0.4 s on it,
// growing from startScale to endScale.
struct Flash {
    eng::GameObject* object = nullptr;
    eng::MeshRenderer* renderer = nullptr;
    GrowAndFade* fade = nullptr;
};

Flash makeFlash(eng::World& w, float startScale, float endScale) {
    eng::World::BuildScope scope(w);
    Flash f;
    f.object = w.CreateGameObject("flash");
    f.renderer = f.object->AddComponent<eng::MeshRenderer>(
        nullptr, eng::Material::create(eng::ShaderKind::Additive, eng::Color(1, 1, 1, 0.8f)));
    f.fade = f.object->AddComponent<GrowAndFade>();
    f.fade->duration = 0.4f;
    f.fade->startScale = startScale;
    f.fade->endScale = endScale;
    return f;
}

}  // namespace

// A flash grows and fades over its duration, hides its renderer at the end and stays so, and
// every enable plays it again from the start.
TEST(GrowAndFade, GrowsFadesHidesAndPlaysAgainOnEnable) {
    eng::World w;
    const Flash f = makeFlash(w, 0.5f, 2.0f);
    eng::GameObject* o = f.object;
    eng::MeshRenderer* r = f.renderer;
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

// The flash keeps its renderer and material between frames; whatever takes their place
// during a play or between plays is what it fades and hides from then on.
TEST(GrowAndFade, FadesTheRendererAndMaterialThatAreThereNow) {
    eng::World w;
    const Flash f = makeFlash(w, 0.2f, 1.0f);
    eng::GameObject* o = f.object;
    eng::MeshRenderer* first = f.renderer;
    w.step(0.1f);
    EXPECT_NEAR(first->material()->color().a, 0.8f * 0.75f, 1e-4f);

    // A new material half way: faded from its own alpha, and the old one is left as it was.
    const auto old = first->sharedMaterial();
    const float oldAlpha = old->color().a;
    first->setSharedMaterial(eng::Material::create(eng::ShaderKind::Additive, eng::Color(1, 0, 0, 0.6f)));
    w.step(0.1f);
    EXPECT_NEAR(first->sharedMaterial()->color().a, 0.6f * 0.5f, 1e-4f);
    EXPECT_EQ(first->sharedMaterial()->color().r, 1.0f);
    EXPECT_FLOAT_EQ(old->color().a, oldAlpha) << "the material no longer drawn is not touched";

    // The renderer goes: from the frame its destruction is asked for it is left alone, as
    // GetComponent no longer finds it.
    const auto going = first->sharedMaterial();
    w.Destroy(first);
    w.step(0.05f);
    EXPECT_NEAR(going->color().a, 0.6f * 0.5f, 1e-4f) << "a renderer on its way out is not faded";
    // Another takes its place: that one is faded and hidden at the end.
    eng::MeshRenderer* second = nullptr;
    {
        eng::World::BuildScope scope(w);
        second = o->AddComponent<eng::MeshRenderer>(nullptr, eng::Material::create(eng::ShaderKind::Additive, eng::Color(0, 1, 0, 1)));
    }
    w.step(0.05f);
    EXPECT_NEAR(second->material()->color().a, 0.25f, 1e-4f);
    w.step(0.15f);
    EXPECT_FALSE(second->enabled()) << "the renderer there at the end is hidden";

    // A play after a renderer was added to an object that had none.
    eng::GameObject* bare = nullptr;
    {
        eng::World::BuildScope scope(w);
        bare = w.CreateGameObject("bare");
        bare->AddComponent<GrowAndFade>()->duration = 0.4f;
    }
    w.step(0.5f);
    eng::MeshRenderer* late = nullptr;
    {
        eng::World::BuildScope scope(w);
        late = bare->AddComponent<eng::MeshRenderer>(nullptr, eng::Material::create(eng::ShaderKind::Additive, eng::Color(1, 1, 1, 0.5f)));
    }
    bare->SetActive(false);
    bare->SetActive(true);
    EXPECT_TRUE(late->enabled());
    w.step(0.2f);
    EXPECT_NEAR(late->material()->color().a, 0.25f, 1e-4f);
}
