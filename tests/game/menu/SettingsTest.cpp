// The settings: the controls show what is stored, and only closing the panel applies them.
#include "MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/AudioManager.h"

namespace menu_test {
namespace {

// Each test begins on the main scene with the settings panel shut. The accessors look their
// control up again at every call instead of keeping a pointer, so they follow whatever scene is
// loaded at that moment.
class Settings : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        start("main");
    }
    // A failed ASSERT here leaves only this helper and the calling test runs on, so a panel that
    // did not open shows up as further failures after this one.
    void open() {
        click("btnSetting");
        step();
        ASSERT_TRUE(active("panelSetting"));
    }
    eng::Toggle& on() { return *component<eng::Toggle>("soundOn"); }
    eng::Toggle& off() { return *component<eng::Toggle>("soundOff"); }
    eng::Slider& slider() { return *component<eng::Slider>("sliderLmd"); }
    eng::Toggle& buzzOn() { return *component<eng::Toggle>("vibrateOn"); }
    eng::Toggle& buzzOff() { return *component<eng::Toggle>("vibrateOff"); }
};

TEST_F(Settings, AFreshPlayerSeesSoundOnAndTheDefaultSensitivity) {
    open();
    EXPECT_TRUE(on().isOn());
    EXPECT_FALSE(off().isOn());
    EXPECT_FLOAT_EQ(slider().value(), 0.7f);
    EXPECT_EQ(component<eng::Text>("txtVibrate")->text(), "振动");
    EXPECT_TRUE(buzzOn().isOn());
    EXPECT_FALSE(buzzOff().isOn());
}

// The pairs are changed in both directions over two visits to the panel, so neither switch can
// pass by simply keeping its starting value.
TEST_F(Settings, TheVibrationSwitchTogglesApartFromTheSoundAndIsStoredOnClose) {
    open();
    buzzOff().click();
    EXPECT_FALSE(buzzOn().isOn());
    EXPECT_TRUE(on().isOn()) << "the two switches are separate pairs";
    EXPECT_TRUE(storage().getVibrate()) << "nothing is stored while the panel is open";

    click("settingFrame/btnClose");
    step();
    EXPECT_FALSE(storage().getVibrate());
    EXPECT_TRUE(storage().getSound());
    // The sound toggle was left on, so closing the panel applies volume 1; the vibration switch
    // has no part in it.
    EXPECT_FLOAT_EQ(AudioManager::AudioEffectVolumns, 1.0f);

    open();
    EXPECT_TRUE(buzzOff().isOn());
    EXPECT_FALSE(buzzOn().isOn());
    EXPECT_TRUE(on().isOn());
    off().click();
    EXPECT_TRUE(buzzOff().isOn()) << "turning the sound off leaves the vibration's pair alone";
    buzzOn().click();
    click("settingFrame/btnClose");
    step();
    EXPECT_TRUE(storage().getVibrate());
    EXPECT_FALSE(storage().getSound());

    // With neither of its toggles on, the switch stays as stored.
    open();
    // Clicking one toggle of a pair turns its partner over, as the steps above show, so the state
    // with both off is set directly. Vibration is stored as on at this point; a close that read
    // buzzOn alone would store false, and the check below would catch it.
    buzzOn().setIsOn(false, false);
    buzzOff().setIsOn(false, false);
    click("settingFrame/btnClose");
    step();
    EXPECT_TRUE(storage().getVibrate());
}

TEST_F(Settings, ChangesApplyOnlyOnClose) {
    open();
    off().click();
    slider().setValue(1.2f);
    EXPECT_TRUE(storage().getSound()) << "nothing is stored while the panel is open";
    EXPECT_FLOAT_EQ(storage().getLmd(), 0.7f);
    EXPECT_FLOAT_EQ(AudioManager::AudioEffectVolumns, 1.0f);

    click("settingFrame/btnClose");
    step();
    EXPECT_FALSE(active("panelSetting"));
    EXPECT_FALSE(storage().getSound());
    EXPECT_FLOAT_EQ(storage().getLmd(), 1.2f);
    EXPECT_FLOAT_EQ(AudioManager::AudioBackgroundVolumns, 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::AudioEffectVolumns, 0.0f);
    // The playing source is checked as well as the static volume, since a stored number alone
    // would not silence a source that already exists.
    EXPECT_FLOAT_EQ(AudioManager::_AudioSource_AudioEffectC->volume, 0.0f);

    // A change abandoned by leaving the panel some other way is gone at the next opening.
    open();
    EXPECT_TRUE(off().isOn());
    on().click();
    slider().setValue(0.3f);
    // Hiding the panel directly goes round its close button, which is where the values are
    // applied. The slider therefore reads 1.2 again at the next opening, not the abandoned 0.3.
    find("panelSetting")->SetActive(false);
    open();
    EXPECT_TRUE(off().isOn());
    EXPECT_FLOAT_EQ(slider().value(), 1.2f);
}

TEST_F(Settings, WithNeitherToggleOnOnlyTheSensitivityIsStored) {
    open();
    on().setIsOn(false, false);
    off().setIsOn(false, false);
    slider().setValue(0.4f);
    // 0.5 is neither of the volumes the switch applies, 1 for on and 0 for off, so finding it
    // unchanged after the close proves that the sound was not applied at all.
    AudioManager::SetAudioEffectVolumns(0.5f);
    click("settingFrame/btnClose");
    step();
    EXPECT_TRUE(storage().getSound());
    EXPECT_FLOAT_EQ(AudioManager::AudioEffectVolumns, 0.5f);
    EXPECT_FLOAT_EQ(storage().getLmd(), 0.4f);
}

TEST_F(Settings, ContactPanelAndHostPages) {
    open();
    click("showContactPanel");
    step();
    EXPECT_TRUE(active("panelContact"));
    click("btnPrivacy");
    click("btnAgreement");
    // The messages are read from the end of the list, so anything sent earlier does not matter:
    // the agreement was clicked last and the privacy page just before it.
    EXPECT_EQ(host->sent().back(), (eng::SentHostMessage{"agreement", ""}));
    EXPECT_EQ(host->sent()[host->sent().size() - 2], (eng::SentHostMessage{"privacy", ""}));
    click("settingFrame/btnClose");
    step();
    // The contact panel's own flag is read here, not whether it can be seen, because the question
    // is only whether closing the settings changed it.
    EXPECT_TRUE(find("panelContact")->activeSelf()) << "closing the settings leaves the contact panel as it was";
}

}  // namespace
}  // namespace menu_test
