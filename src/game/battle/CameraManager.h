#pragma once
#include "engine/core/Behaviour.h"
#include "game/foundation/EventCenter.h"

namespace eng {
class GameObject;
}

// Turns the battle's big moments into camera moves: swing round to the arriving boss, pull
// back behind the player for the fight, return to following the player, and shake. The rig
// frames cameraLookatOjb; this moves that target and tilts the camera. Its start-up also puts
// the run in its starting state, before the controller's own start-up.
class CameraManager : public eng::Behaviour {
public:
    eng::GameObject* cameraLookatOjb = nullptr;
    eng::GameObject* player = nullptr;

    void Start() override;
    void OnDestroy() override;

    void shakeScreen(const EventInfo& info);
    void lookAtBoss(const EventInfo& info);
    void beginBossFighting(const EventInfo& info);
    void fllowPlayer(const EventInfo& info);

private:
    bool registered_ = false;
};
