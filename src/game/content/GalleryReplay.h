#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

// Plays a one-off effect of the gallery again every `period` seconds: the last copy goes
// (if it has not removed itself) and a fresh one is made under `holder`.
class GalleryReplay : public eng::Behaviour {
public:
    eng::Prefab prefab;
    eng::GameObject* holder = nullptr;
    std::weak_ptr<eng::GameObject> current;
    float period = 2.0f;

    void Update() override;

private:
    float clock_ = 0;
};
