#pragma once
#include "engine/core/Behaviour.h"

// The victory panel, opened once the floor's last boss is beaten: records the floor as won and
// shows the run's results ("title", "txtZhanLi", "txtChaoGuo") with the way back to the menu
// ("btnBackToMenu") and, below the last floor, on to the next one ("btnNextFloor").
class PanelWin : public eng::Behaviour {
public:
    void OnEnable() override;

    void showResult();
    void btnBackToMenu();
    void btnNextFloorClick();
};
