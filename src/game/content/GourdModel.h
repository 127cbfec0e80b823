#pragma once
#include "engine/core/World.h"

// The gourd that flies past after a boss falls: "hulu" over its glowing part "propHulu",
// a two-bellied golden gourd with a red cord and tassel, a leaf on its stem and a wisp of
// light from its mouth. The battle tweens "_RimPower" on propHulu's material to make it pulse
// and adds its own controller:
//
//   Prefab look = GourdModel::prefab();
//   spawner->HuluObject = [look](World& w, GameObject* p) {
//       GameObject* o = look(w, p);
//       o->AddComponent<HuluController>();
//       return o;
//   };
class GourdModel {
public:
    static eng::Prefab prefab();
};
