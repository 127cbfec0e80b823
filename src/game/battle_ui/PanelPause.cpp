#include "game/battle_ui/PanelPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/menu/AAManager.h"

namespace {
constexpr const char* kMenuScene = "main";
}  // namespace

void PanelPause::OnEnable() {
    EventCenter::Instance().AddEventListener(kAppBackground, EventListener(this, &PanelPause::appBackground));
}

void PanelPause::OnDisable() {
    EventCenter::Instance().RemoveEventListener(kAppBackground, EventListener(this, &PanelPause::appBackground));
}

void PanelPause::Update() {
    const eng::Input& input = world().input();
    // A frame that both loses the focus and has Back pressed stays paused: the player was not
    // looking.
    if (input.focusLost())
        autoPause();
    else if (input.backPressed())
        back();
}

bool PanelPause::isOpen() const { return plPause && plPause->activeSelf(); }

void PanelPause::btnPauseClick() {
    if (isOpen()) return;
    open();
    // Started in the pause, the click sounds now rather than when the pause ends.
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
}

void PanelPause::btnContinueClick() {
    if (!isOpen()) return;
    close();
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
}

void PanelPause::btnBackToMenu() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    // Leaving is giving the run up: what a defeat stores (each value only ever rises), and
    // nothing a victory would add. The bosses beaten are already stored as each one fell.
    if (UIGame* hud = UIGame::instance()) hud->storeResults();
    // The load ends the pause along with the scene.
    AAManager::Instance().LoadScene(kMenuScene);
}

void PanelPause::back() {
    if (isOpen())
        btnContinueClick();
    else
        btnPauseClick();
}

void PanelPause::autoPause() {
    if (!isOpen()) open();
}

void PanelPause::appBackground(const EventInfo&) { autoPause(); }

void PanelPause::open() {
    if (plPause) plPause->SetActive(true);
    world().setPaused(true);
}

void PanelPause::close() {
    if (plPause) plPause->SetActive(false);
    world().setPaused(false);
}
