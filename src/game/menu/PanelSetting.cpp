/*
 * Copies the stored settings into toggles and a slider when the panel is enabled, and writes them
 * back when it closes. Between the two, only the controls hold the player's choices, so enabling
 * the panel again without btnClose drops them. The contact panel and the two host messages work
 * apart from that exchange.
 */
#include "game/menu/PanelSetting.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/PlayerStorage.h"
#include "game/menu/HostMessage.h"
#include "game/platform/AndroidSdk.h"

void PanelSetting::OnEnable() {
    PlayerStorage& storage = PlayerStorage::Instance();
    const bool on = storage.getSound();
    // The controls only show the stored values here; nothing is applied until btnClose.
    if (soundOn) soundOn->setIsOn(on, false);
    // The stored switch is one bool, shown as a pair of opposite toggles.
    if (soundOff) soundOff->setIsOn(!on, false);
    const bool buzzes = storage.getVibrate();
    if (vibrateOn) vibrateOn->setIsOn(buzzes, false);
    if (vibrateOff) vibrateOff->setIsOn(!buzzes, false);
    if (sliderLmd) sliderLmd->setValue(storage.getLmd(), false);
}

void PanelSetting::btnClose() {
    gameObject()->SetActive(false);
    PlayerStorage& storage = PlayerStorage::Instance();
    // The on toggle is asked first, so it wins if both are on. The choice is stored and also
    // passed to the audio as volume 1 or 0, which keeps the two in step.
    if (soundOn && soundOn->isOn()) {
        storage.setSound(true);
        AudioManager::SetAudioBackgroundVolumns(1);
        AudioManager::SetAudioEffectVolumns(1);
    } else if (soundOff && soundOff->isOn()) {
        storage.setSound(false);
        AudioManager::SetAudioBackgroundVolumns(0);
        AudioManager::SetAudioEffectVolumns(0);
    }
    // Like the sound's, a pair with neither toggle on leaves the switch as it was.
    if (vibrateOn && vibrateOn->isOn())
        storage.setVibrate(true);
    else if (vibrateOff && vibrateOff->isOn())
        storage.setVibrate(false);
    if (sliderLmd) storage.setLmd(sliderLmd->value());
}

void PanelSetting::showContactPanel() {
    if (panelContact) panelContact->SetActive(true);
}

void PanelSetting::hideContactPanel() {
    if (panelContact) panelContact->SetActive(false);
}

void PanelSetting::btnPrivacyClick() { sendHostMsg(AndroidSdk::args_privacy); }

void PanelSetting::btnAgreementClick() { sendHostMsg(AndroidSdk::args_agreement); }
