/*
 * Steps a World of one object once, then finds it by name.
 */
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(Smoke, WorldSteps) { eng::World w; auto* o = w.CreateGameObject("a"); w.step(0.016f); EXPECT_EQ(w.Find("a"), o); }
