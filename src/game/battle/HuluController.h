#pragma once
#include "engine/core/Behaviour.h"

namespace eng {
class GameObject;
}

// The gourd shown after each boss's death: it flies in from the side of the lane, glows and
// bobs for a few seconds, and flies out again.
class HuluController : public eng::Behaviour {
public:
    // The child "propHulu": the part that glows and bobs.
    eng::GameObject* huluObj = nullptr;

    void setPosition(float posZ);
    void flyIn();
    void changeMaterial();
    void flyOut();
    void destoryObj();

    void Awake() override;
    void Start() override;
};
