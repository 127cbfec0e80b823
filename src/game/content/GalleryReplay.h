#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

// Plays a one-off effect of the gallery again every `period` seconds: the last copy goes
// (if it has not removed itself) and a fresh one is made under `holder`; or, with an
// `animation`, that state of the copy's Animator is played again from its start.
class GalleryReplay : public eng::Behaviour {
public:
    eng::Prefab prefab;
    eng::GameObject* holder = nullptr;
    std::weak_ptr<eng::GameObject> current;
    std::string animation;
    float period = 2.0f;

    void Update() override;

private:
    float clock_ = 0;
};
