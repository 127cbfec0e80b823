#pragma once
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Material.h"

// The block on the lane: a faceted boulder studded with amber crystals, the holder of the
// prop above it and the two labels. The template is "prop" with the children the block looks
// up: "rock" (spun by the block), "propInfo" (the prop model and glow go here), "HealthText"
// (the health number, on the rock's face towards the player) and "NameText" (the prop's name
// above). The battle adds the block's own components:
//
//   const BlockModel look = BlockModel::make();
//   spawner->sProp = [look](World& w, GameObject* parent) {
//       GameObject* root = look.prefab(w, parent);
//       root->AddComponent<eng::BoxCollider>()->size = BlockModel::colliderSize();
//       Prop* prop = root->AddComponent<Prop>();
//       prop->defaultMaterial = look.defaultMaterial;
//       prop->hitMaterial = look.hitMaterial;
//       return root;
//   };
struct BlockModel {
    eng::Prefab prefab;
    // The rock's normal look, and the flash it shows while bullets hit it.
    std::shared_ptr<eng::Material> defaultMaterial;
    std::shared_ptr<eng::Material> hitMaterial;

    static BlockModel make();
    // The trigger box that fits the rock, centred on the block's origin.
    static eng::Vec3 colliderSize();
};
