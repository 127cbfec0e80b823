#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/foundation/EventCenter.h"

namespace eng {
class GameObject;
}

// Where the rig stands from the target it follows, and how wide the lens sees, in one pose.
struct CameraFraming {
    eng::Vec3 offset{0, 7.5f, -4.5f};
    float fieldOfView = 60;  // vertical, degrees
};

// Turns the battle's big moments into camera moves: swing round to the arriving boss, pull
// back behind the player for the fight, return to following the player, and shake. The rig
// frames cameraLookatOjb; this moves that target and tilts the camera, and brings the rig's
// framing (offset and lens) of each pose along over the same two seconds: the tilts alone
// cannot show both a lane seen from above and a boss seen from below. Its start-up also puts
// the run in its starting state, before the controller's own start-up.
class CameraManager : public eng::Behaviour {
public:
    eng::GameObject* cameraLookatOjb = nullptr;
    eng::GameObject* player = nullptr;
    // The framing of each pose (scene settings): following the player, looking at the
    // arriving boss, and behind the player for the boss fight.
    CameraFraming followFraming;
    CameraFraming bossArrivalFraming;
    CameraFraming bossFightFraming;

    void Start() override;
    void OnDestroy() override;

    void shakeScreen(const EventInfo& info);
    void lookAtBoss(const EventInfo& info);
    void beginBossFighting(const EventInfo& info);
    void fllowPlayer(const EventInfo& info);

private:
    void frame(const CameraFraming& framing);

    bool registered_ = false;
};
