#pragma once
#include "engine/core/Behaviour.h"

namespace eng {
class Image;
}

// The boss's two-layer health bar: the green bar drops at once on every hit, the red bar
// behind it drains smoothly down to it, so each hit leaves a short red band.
class UIBlood : public eng::Behaviour {
public:
    // The bar of the current battle scene, set when it wakes.
    static UIBlood* instance;

    eng::Image* bloodGreed = nullptr;  // child "BooldGreed"
    eng::Image* bloodRed = nullptr;    // child "BooldRed"
    // May go below 0 with the last hit while the image's fill stays within 0..1.
    float bloodGreedAmount = 0;
    float healthTemp = 1000;
    float damage = 0;
    // Bar lengths per second.
    float bloodSpeed = 0.2f;

    void setBossHp(float totalHp);
    void hitBoss(float damageNum);
    void lossLife();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};
