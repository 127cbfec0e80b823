#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Texture.h"

// One item of the content catalogue: a model or effect to copy into a scene, or a picture.
struct ContentEntry {
    // The scene field it is made for, with its index: "propModelList[5]", "titleList[2]".
    std::string name;
    // What the gallery writes under it.
    std::string label;
    // The gallery page it is shown on.
    std::string group;
    eng::Prefab prefab;                                   // models and effects
    std::function<std::shared_ptr<eng::Texture>()> texture;  // pictures
    // A one-off effect: the gallery plays it again every few seconds.
    bool replay = false;
    // An Animator state the gallery plays on the model (again every few seconds with replay).
    std::string animation;
    // Height the gallery frames for an effect that has no mesh to measure (0: measure).
    float viewHeight = 0;

    bool isTexture() const { return bool(texture); }
};
