/*
 * Steps a World by hand to check tweens on material parameters: a linear one is read halfway and
 * past its end, and another must freeze when the object it is tied to is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MaterialTweens.h"
#include "engine/tween/Tweens.h"

using namespace eng;

TEST(MaterialTweens, FloatParameterReachesItsEndAndStopsWithItsObject) {
    World w;
    auto* boss = w.CreateGameObject("boss");
    auto m = Material::create();
    m->SetFloat("_DissolveThreshold", 0);
    DOFloat(m, "_DissolveThreshold", 1.0f, 1.0f, boss).SetEase(Ease::Linear);
    for (int i = 0; i < 5; ++i) w.step(0.1f);
    EXPECT_NEAR(m->GetFloat("_DissolveThreshold"), 0.5f, 1e-4f);
    // Six more steps bring the total to 1.1 s, past the 1 s duration, so the value must hold at 1.
    for (int i = 0; i < 6; ++i) w.step(0.1f);
    EXPECT_FLOAT_EQ(m->GetFloat("_DissolveThreshold"), 1.0f);

    auto glow = Material::create();
    DOColor(glow, "_RimColor", Color(0, 0, 0, 0), 1.0f, boss).SetEase(Ease::Linear);
    for (int i = 0; i < 5; ++i) w.step(0.1f);
    EXPECT_NEAR(glow->GetColor("_RimColor").r, 0.5f, 1e-4f);
    w.Destroy(boss);
    for (int i = 0; i < 5; ++i) w.step(0.1f);
    EXPECT_NEAR(glow->GetColor("_RimColor").r, 0.5f, 1e-4f) << "killed with its object";
    EXPECT_FALSE(DOFloat(nullptr, "_X", 1, 1).IsActive());
}
