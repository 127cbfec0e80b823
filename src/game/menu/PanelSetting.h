#pragma once
#include "engine/core/Behaviour.h"

namespace eng {
class GameObject;
class Slider;
class Toggle;
}  // namespace eng

// The settings: sound on or off, vibration on or off and the drag sensitivity, applied when the
// panel closes; a contact panel, and the host's privacy policy and user agreement.
class PanelSetting : public eng::Behaviour {
public:
    eng::Slider* sliderLmd = nullptr;
    eng::Toggle* soundOn = nullptr;
    eng::Toggle* soundOff = nullptr;
    eng::Toggle* vibrateOn = nullptr;
    eng::Toggle* vibrateOff = nullptr;
    eng::GameObject* panelContact = nullptr;

    void OnEnable() override;

    void btnClose();
    void showContactPanel();
    void hideContactPanel();
    void btnPrivacyClick();
    void btnAgreementClick();
};
