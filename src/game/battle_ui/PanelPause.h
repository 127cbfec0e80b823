#pragma once
#include "engine/core/Behaviour.h"
#include "game/foundation/EventCenter.h"

namespace eng {
class GameObject;
}

// The player's pause of the battle. The HUD's pause button, the Back key (Escape on the
// desktop) and the game going out of the player's sight (the window losing its focus or
// minimised, the page hidden, the host app sent to the background: "appBackground") open the
// pause panel and hold the whole game where it stands: game time, routines, delayed calls,
// tweens, particles and sounds (World::setPaused). Nothing else moves under the panel, the
// revive countdown and a stand-in advert included, whatever panel is open below it.
//
// 继续 (or Back again) lets everything go on from where it stood; 返回主页 leaves the run for
// the main menu as the defeat card does, with the run's best title and merit credited as a
// defeat credits them. A pause that came by itself never ends by itself: regaining focus shows
// the panel, and the player goes on with 继续. There is only ever the one panel.
class PanelPause : public eng::Behaviour {
public:
    static constexpr const char* kAppBackground = "appBackground";

    // The panel: "bg", "plCard", "txtPauseTitle", "btnContinue", "btnBackToMenu". Hidden
    // while the battle runs.
    eng::GameObject* plPause = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    // The Back key and a loss of focus, paused or not.
    void Update() override;
    bool updatesWhilePaused() const override { return true; }

    bool isOpen() const;
    // The HUD's pause button.
    void btnPauseClick();
    // 继续: the panel closes and the battle goes on.
    void btnContinueClick();
    // 返回主页: the run ends for the main menu.
    void btnBackToMenu();
    // The Back key: opens the panel, or closes it when open.
    void back();
    // The game went out of sight: pauses unless already paused; never resumes.
    void autoPause();
    void appBackground(const EventInfo& obj);

private:
    void open();
    void close();
};
