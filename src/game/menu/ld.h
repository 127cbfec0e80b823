#pragma once
#include "engine/core/Behaviour.h"

// The start scene's delayed loader: four seconds after it is created the menu scene loads, or
// once the loading screen has loaded everything, should that take longer.
class ld : public eng::Behaviour {
public:
    static constexpr float delaySeconds = 4.0f;

    ld();
    void Awake() override;
    void EnterGame();
};
