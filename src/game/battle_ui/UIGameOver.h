#pragma once
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/foundation/EventCenter.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The defeat panel: for five seconds it offers a revive for a rewarded advert, then shows the
// run's results with the way back to the menu. A granted revive closes it from either stage.
class UIGameOver : public eng::Behaviour {
public:
    // The revive offer: "txtCountDown" and the buttons "btnRevive" and "btnGiveUp".
    eng::GameObject* panelRevive = nullptr;
    // The results: "title", "txtZhanLi", "txtChaoGuo", "btnShareVideo", "btnBackToMenu",
    // "btnTryAgain".
    eng::GameObject* panelGameOver = nullptr;
    // Found in panelRevive each time the panel opens.
    eng::Text* txtCountDown = nullptr;
    int countNum = 6;

    // Listens for the revive advert and starts the countdown.
    void OnEnable() override;
    void OnDisable() override;

    // 5, 4, 3, 2, 1 a second each, then the results.
    eng::Routine countDown();
    void showGameOver();
    void btnReviveClick();
    void reviveSuccess(const EventInfo& obj);
    void btnBackToMenu();
    void btnShareVideoClick();
    // The revive offer declined: the results at once, without waiting out the countdown.
    void btnGiveUpClick();
    // The same floor again, from its start.
    void btnTryAgainClick();
};
