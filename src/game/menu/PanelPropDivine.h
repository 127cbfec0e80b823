#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/foundation/GameConst.h"

namespace eng {
class Text;
}

// One timed blessing from the divination: its name and, while it runs, the time left,
// counting down once a second. Each showing starts again from the stored timer.
class PanelPropDivine : public eng::Behaviour {
public:
    TIMERTYPE timeType = TIMERTYPE::divineAttackTime;  // set by the scene
    int divineSecond = 0;
    eng::Text* txtDivineTitle = nullptr;
    eng::Text* txtShengyu = nullptr;
    eng::Text* txtCount = nullptr;

    void OnEnable() override;
    void setState();

    // "攻击力+1", "攻速+0.1", "功德双倍"; empty for the cool-down timer and unknown values.
    static std::string blessingName(TIMERTYPE timeType);

private:
    eng::Routine beginCount();
    void showIdle();
};
