#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/foundation/PropEntity.h"

// Carries the chosen props and floor from the menu into the battle, on the one object named
// "PassData"; it survives scene loads from the moment it is created.
class PassData : public eng::Behaviour {
public:
    static constexpr const char* objectName = "PassData";

    // Props to apply when the battle starts, in order.
    std::vector<PropEntity> passPropEntity;
    // Floor to fight, 0..9.
    int SelectLevel = 0;

    void Awake() override;
};
