/*
 * Drives the menu by switching scene objects on and off, with the hand of props in passPropEntity
 * deciding what the chest, the start button and the slots show. Opening a chest is a chain of
 * delayed calls, openChestOverlay to openBaoXiang to showPropPanel; then btnPropCloseClick moves
 * the offer into the hand, or changeSuccess runs the last two steps again. Adverts are requested
 * by host message and answered later through antherSuccess and changeSuccess, so both check the
 * state afresh. setMainUIInfo draws from the hand and has to follow each change to it.
 */
#include "game/menu/MainUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/CustomFun.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"
#include "game/foundation/UIProp.h"
#include "game/menu/ChestShow.h"
#include "game/menu/HostMessage.h"
#include "game/menu/MenuKit.h"
#include "game/menu/PlatformSwitch.h"
#include "game/platform/MiniGameSDK.h"

MainUI* MainUI::instance = nullptr;

// Invoke names its target by string, so the names registered here must stay the same as those
// passed to Invoke in the chest's steps.
MainUI::MainUI() {
    registerMethod("openBaoXiang", [this] { openBaoXiang(); });
    registerMethod("showPropPanel", [this] { showPropPanel(); });
}

// Takes a bare object name, found at any depth. A slash has no meaning here: "a/b" would match
// only an object with exactly that name.
eng::GameObject* MainUI::child(const char* path) const { return MenuKit::descendant(gameObject(), path); }

eng::Text* MainUI::textAt(const char* path) const {
    eng::GameObject* o = child(path);
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

void MainUI::Awake() {
    // The carrier is looked up by name first, so entering the menu again with one in the world
    // does not make a second.
    if (!world().Find(PassData::objectName)) {
        eng::GameObject* parent = transform().parent();
        // The carrier goes beside the menu's parent rather than under it. A menu without a parent
        // or grandparent passes null as the holder.
        eng::GameObject* holder = parent ? parent->transform().parent() : nullptr;
        eng::GameObject* carrier = passData ? world().Instantiate(passData, holder) : nullptr;
        if (!carrier) {
            carrier = world().CreateGameObject(PassData::objectName, holder);
            carrier->AddComponent<PassData>();
        }
        // The copy made from the prefab may bear another name, and the lookup above would then
        // miss it next time.
        carrier->setName(PassData::objectName);
    }
    instance = this;
    AndroidSdk::mainMenu = this;
    PlatformSwitch::Instance().init();
}

void MainUI::OnDestroy() {
    // Cleared only while they still point here: if another menu has already registered itself, the
    // end of this one must not unhook it.
    if (instance == this) instance = nullptr;
    if (AndroidSdk::mainMenu == this) AndroidSdk::mainMenu = nullptr;
}

// Runs each time the menu is shown again, not just at first, so the countdown and the shortcut
// label catch up with what other panels changed in the meantime.
void MainUI::OnEnable() {
    setQiuQianState();
    setDesktopButtonState();
    sendHostMsg(AndroidSdk::args_show_adicon);
}

void MainUI::OnDisable() { sendHostMsg(AndroidSdk::args_hide_adicon); }

void MainUI::Start() {
    DataManager::Instance().init();
    passPropEntity = {};
    setTitleInfo();
    // The scene lays the menu out for an empty hand; this keeps it so whatever the layout.
    setMainUIInfo();
}

// Each part is optional in the scene. A title outside the lists leaves the badge as built but
// blanks the name.
void MainUI::setTitleInfo() {
    if (eng::GameObject* avatar = child("avator"))
        if (eng::GameObject* title = avatar->Find("title"))
            if (auto* image = title->GetComponent<eng::Image>()) {
                const int t = PlayerStorage::Instance().getTitle();
                if (t >= 0 && size_t(t) < titleList.size()) image->sprite = titleList[size_t(t)];
            }
    // The badge's own characters are small at its size on the menu; the ribbon names it.
    if (eng::Text* name = textAt("txtTitleName")) {
        const int t = PlayerStorage::Instance().getTitle();
        const auto& titles = DataManager::Instance().titleList;
        name->setText(t >= 0 && size_t(t) < titles.size() ? titles[size_t(t)].titleName : std::string());
    }
    if (eng::GameObject* info = child("levelInfo"))
        if (eng::GameObject* line = info->Find("txtLevel"))
            if (auto* text = line->GetComponent<eng::Text>()) {
                // The floor after the current one. With getCurLevel() at FLOOR_COUNT - 1, next
                // equals FLOOR_COUNT and the all-cleared line shows; one lower still names a
                // floor.
                const int next = PlayerStorage::Instance().getCurLevel() + 1;
                // Past the last floor there is nothing left to challenge.
                text->setText(next >= GameConst::FLOOR_COUNT ? std::string("已通关全部十层")
                                                             : "正在挑战第" + GameConst::getCNNumber(next) + "层");
            }
}

// ---------------------------------------------------------------- the chest

void MainUI::btnOpenBox() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    if (panelProp)
        if (eng::GameObject* tips = MenuKit::descendant(panelProp, "txtChangeTips")) txtChangeTips = tips->GetComponent<eng::Text>();
    // Without this a second press during the fade would queue a second run of the chest's steps.
    if (PanelOpenBox && PanelOpenBox->activeSelf()) return;
    // With a prop in hand the press only asks the host for the advert; the chest opens when
    // antherSuccess comes back.
    if (!passPropEntity.empty()) {
        sendHostMsg(AndroidSdk::args_ad_anther);
        return;
    }
    openChestOverlay();
}

void MainUI::antherSuccess() {
    // A grant that arrives while a chest is already open, or with a full hand, pays nothing.
    if (passPropEntity.size() >= size_t(maxProps) || (PanelOpenBox && PanelOpenBox->activeSelf())) return;
    openChestOverlay();
}

// Shared by the free chest and the paid one; the callers have already made sure there is room in
// the hand. Counted from here, the backdrop fades until 0.5 s, the chest opens at 0.5 s, and the
// card appears at 1.0 s and is full size at 1.5 s.
void MainUI::openChestOverlay() {
    if (!PanelOpenBox) return;
    PanelOpenBox->SetActive(true);
    if (eng::GameObject* bg = MenuKit::descendant(PanelOpenBox, "bg")) panelOpenBoxBg = bg->GetComponent<eng::Image>();
    if (auto* show = PanelOpenBox->GetComponent<ChestShow>()) {
        show->fadeIn(overlayFadeSeconds);
    } else if (panelOpenBoxBg) {
        // The fade runs from the current colour, so the backdrop is set clear first; on a second
        // chest it would otherwise still be dark from the last one.
        panelOpenBoxBg->color = eng::Color(0, 0, 0, 0);
        eng::DOFade(*panelOpenBoxBg, 0.9f, overlayFadeSeconds);
    }
    Invoke("openBaoXiang", overlayFadeSeconds);
}

// Also the entry point of a re-roll, which needs no overlay step because the overlay is still up.
void MainUI::openBaoXiang() {
    if (animtor) animtor->Play("BoxOpen", 0, 0);
    AudioManager::PlayAudioEffectA(GameConst::AU_OPENBOX);
    Invoke("showPropPanel", stepSeconds);
}

void MainUI::showPropPanel() {
    sendHostMsg(AndroidSdk::args_show_prop);
    if (!panelProp) return;
    panelProp->SetActive(true);
    // Shrunk to nothing before the tween below. After an earlier offer the card still has scale 1,
    // and growing to 1 would show no movement.
    panelProp->transform().setLocalScale(eng::Vec3(0));
    // An offer still held means a re-roll, and its level is handed to the draw. A new chest finds
    // none, because btnPropCloseClick has reset it, and draws without a level.
    propEntity = propEntity ? GameConst::getPropRandom(propEntity->propLevel) : GameConst::getPropRandom();
    const int level = propEntity->propLevel;
    if (eng::GameObject* tips = MenuKit::descendant(panelProp, "txtChangeTips")) {
        txtChangeTips = tips->GetComponent<eng::Text>();
        // 4 is the last of the prop levels 0..4, so the hint about changing the prop is hidden for
        // it.
        tips->SetActive(level != 4);
    }
    if (eng::GameObject* bg = MenuKit::descendant(panelProp, "propBg"))
        if (auto* image = bg->GetComponent<eng::Image>(); image && level >= 0 && size_t(level) < propColorList.size())
            image->color = propColorList[size_t(level)];
    if (eng::GameObject* card = MenuKit::descendant(panelProp, "prop"))
        if (auto* binder = card->GetComponent<UIProp>()) binder->bindPropInfo(*propEntity);
    eng::DOScale(panelProp->transform(), 1.0f, stepSeconds);
    AudioManager::PlayAudioEffectA(GameConst::AU_SHOW_PROP);
}

// The card stays as it is until the host answers through changeSuccess.
void MainUI::btnPropChangeClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    sendHostMsg(AndroidSdk::args_ad_change);
}

void MainUI::changeSuccess() {
    // Only an offer on the card can be drawn again.
    if (!propEntity || !panelProp || !panelProp->activeInHierarchy()) return;
    // Hiding the card also turns away a second answer, as the check above fails until
    // showPropPanel shows it again a second later. propEntity is kept on purpose: the next draw
    // reads its level.
    panelProp->SetActive(false);
    Invoke("openBaoXiang", stepSeconds);
}

// Takes the offer into the hand. The hand cannot outgrow its slots here, since a chest is opened
// only with an empty hand or with fewer than maxProps in it.
void MainUI::btnPropCloseClick() {
    // The reset below makes a second press on the same card stop here, so one offer is added once.
    if (!propEntity) return;
    passPropEntity.push_back(*propEntity);
    propEntity.reset();
    setMainUIInfo();
    if (panelProp) panelProp->SetActive(false);
    if (PanelOpenBox) PanelOpenBox->SetActive(false);
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
}

// Redraws everything that depends on the hand from its size alone, so it may be called at any time
// and repeated calls do no harm. With two props held the start button shows, the chest button
// offers one more with picture 1, slots 0 and 1 are filled and slot 2 shows its placeholder.
void MainUI::setMainUIInfo() {
    const size_t n = passPropEntity.size();
    if (eng::GameObject* start = child("btnStart")) start->SetActive(n > 0);
    // The scene's stand-in for the start button while the hand is empty, where it has one.
    if (eng::GameObject* locked = child("startLocked")) locked->SetActive(n == 0);
    // The scene's hint to open the chest first, where it has one, says nothing to a full hand.
    if (eng::GameObject* hint = child("txtHint")) hint->SetActive(n == 0);
    // A full hand hides the chest button: the three-card chest moves into the middle of the
    // row rather than leave a hole beside it.
    if (eng::GameObject* three = child("btnBaoXiang")) {
        const eng::Vec3 at = three->transform().localPosition();
        // Remembered on the first call only, before anything has moved it. Later calls may find x
        // at 0 from a full hand, and taking that as home would lose the place.
        if (!baoXiangHomeX_) baoXiangHomeX_ = at.x;
        three->transform().setLocalPosition(eng::Vec3(n < size_t(maxProps) ? *baoXiangHomeX_ : 0.0f, at.y, at.z));
    }
    if (eng::GameObject* open = child("btnOpen")) {
        open->SetActive(n < size_t(maxProps));
        const size_t sprite = n == 0 ? 0 : 1;
        if (eng::GameObject* caption = open->Find("Text"))
            if (auto* text = caption->GetComponent<eng::Text>()) text->setText(n == 0 ? "获得宝物" : "再来一个");
        if (eng::GameObject* picture = open->Find("Image"))
            if (auto* image = picture->GetComponent<eng::Image>(); image && sprite < btnOpenBoxSprite.size())
                image->sprite = btnOpenBoxSprite[sprite];
    }
    if (!myProps) return;
    for (size_t i = 0; i < size_t(maxProps); ++i) {
        eng::GameObject* slot = myProps->Find("bgMyProp" + std::to_string(i));
        if (!slot) continue;
        eng::GameObject* title = slot->Find("txtPropTitle");
        eng::GameObject* icon = slot->Find("iconProp");
        eng::GameObject* info = slot->Find("txtPropInfo");
        for (eng::GameObject* part : {title, icon, info})
            if (part) part->SetActive(i < n);
        // The scene's placeholder of an empty slot, where it has one.
        if (eng::GameObject* empty = slot->Find("txtEmpty")) empty->SetActive(i >= n);
        // The parts were switched above this point so that slots past the hand are cleared too;
        // only the filling is skipped.
        if (i >= n) continue;
        const PropEntity& p = passPropEntity[i];
        // A level out of range still shows the name but leaves colour and icon untouched. The list
        // sizes are checked separately because the scene fills those lists.
        const bool known = p.propLevel >= 0 && p.propLevel < GameConst::PROP_LEVEL_COUNT;
        if (auto* text = title ? title->GetComponent<eng::Text>() : nullptr) {
            text->setText("《" + p.propName + "》");
            if (known && size_t(p.propLevel) < propColorList.size()) text->color = propColorList[size_t(p.propLevel)];
        }
        // Type 0 takes its icon from the weapon list, any other type from the book list.
        const auto& icons = p.propType != 0 ? bookIconList : weaponIconList;
        if (auto* image = icon ? icon->GetComponent<eng::Image>() : nullptr)
            if (known && size_t(p.propLevel) < icons.size()) image->sprite = icons[size_t(p.propLevel)];
        if (std::string effect = UIProp::effectLine(p); !effect.empty())
            if (auto* text = info ? info->GetComponent<eng::Text>() : nullptr) text->setText(effect);
    }
}

// ---------------------------------------------------------------- desktop shortcut

void MainUI::btnDesktopClick() {
    if (PlayerStorage::Instance().getDesktopState()) {
        showToast("已领取过奖励");
        return;
    }
    // The platform may answer after this menu is gone.
    std::weak_ptr<eng::GameObject> alive = gameObject()->weak();
    MiniGameSDK::Instance().createShortCut([this, alive](SHORTCUTRESULT result) {
        // The weak pointer is asked first because it is a copy held by the callback. gameObject()
        // goes through this, which may be gone; the second test covers an object destroyed but
        // still held somewhere.
        if (alive.expired() || gameObject()->isDestroyed()) return;
        if (result == SHORTCUTRESULT::SUCCESS) {
            // A second answer for the same shortcut grants nothing more.
            if (PlayerStorage::Instance().getDesktopState()) return;
            PlayerStorage::Instance().setFreeDivineCount(desktopRewardDraws);
            // Stored before the label is refreshed, since setDesktopButtonState reads the state
            // back. It is also what stops a second answer above.
            PlayerStorage::Instance().setDesktop();
            setDesktopButtonState();
            showToast("添加成功,奖励已发放");
        } else {
            showToast("添加桌面失败");
        }
    });
}

// Only the label goes once the reward is claimed; the button stays and then answers with a toast.
void MainUI::setDesktopButtonState() {
    if (eng::GameObject* button = child("btnDesktop"))
        if (eng::GameObject* label = button->Find("txtDesktop"))
            label->SetActive(!PlayerStorage::Instance().getDesktopState());
}

void MainUI::showToast(const std::string& text) { CustomFun::Instance().showAdTips(gameObject(), adTips, text); }

// ---------------------------------------------------------------- divination countdown

void MainUI::setQiuQianState() {
    eng::GameObject* button = child("btnQiFu");
    btnQiFu = button ? button->GetComponent<eng::Button>() : nullptr;
    eng::GameObject* label = button ? button->Find("txtDivineCount") : nullptr;
    txtDivineCount = label ? label->GetComponent<eng::Text>() : nullptr;
    // Read from storage each time instead of carrying on from the old count, which stands still
    // while nothing counts it down.
    divineSecond = PlayerStorage::Instance().getDivineSecond(TIMERTYPE::divineTime);
    if (divineSecond <= 0) {
        if (txtDivineCount) txtDivineCount->setText("获得奖励");
        return;
    }
    StartCoroutine(beginCount());
}

// Takes a second off before showing the time. Starting from 3 it shows 2 at once, then 1 and 0 a
// second apart, and the ready text after three seconds.
eng::Routine MainUI::beginCount() {
    while (true) {
        if (divineSecond <= 0) {
            if (txtDivineCount) txtDivineCount->setText("获得奖励");
            co_return;
        }
        --divineSecond;
        if (txtDivineCount) txtDivineCount->setText(TimeTool::Instance().convertNumToTime(divineSecond));
        co_await eng::WaitSeconds{1.0f};
    }
}

// ---------------------------------------------------------------- other buttons

void MainUI::changeCameraPos(eng::Vec3 position) {
    if (mCamera) mCamera->transform().setLocalPosition(position);
}

void MainUI::changeCameraView(eng::Vec3 position, float pitch) {
    changeCameraPos(position);
    if (mCamera) mCamera->transform().setLocalEulerAngles(eng::Vec3(pitch, 0, 0));
}

void MainUI::btnStartClick() {
    // Only the position changes: the level view has the menu's height and depth and differs in x,
    // -36 against 0, so the pitch can stay.
    changeCameraPos(levelViewPosition);
    // Switching the menu off runs OnDisable, which sends the host args_hide_adicon; coming back
    // sends the opposite through OnEnable.
    gameObject()->SetActive(false);
    if (panelLevel) panelLevel->SetActive(true);
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
}

void MainUI::btnDivineClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    gameObject()->SetActive(false);
    if (panelDivine) panelDivine->SetActive(true);
    // This view is steeper, 27.45 against 19.45 degrees, so whoever brings the menu back has to
    // restore the pitch as well as the position.
    changeCameraView(divineViewPosition, divineViewPitch);
}

// Opens on top of the menu, which stays active: neither the camera nor the ad icon changes. The
// settings panel works the same way.
void MainUI::btnRankClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    if (panelRank) panelRank->SetActive(true);
}

void MainUI::btnSettingClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    if (panelSetting) panelSetting->SetActive(true);
}

void MainUI::btnShareClick() { MiniGameSDK::Instance().share(); }

void MainUI::btnMoreGameClick() { sendHostMsg(AndroidSdk::args_moregame); }

void MainUI::btnCadpaClick() {
    if (panelCadpa) panelCadpa->SetActive(true);
}

void MainUI::panelCadpaClose() {
    if (panelCadpa) panelCadpa->SetActive(false);
}

void MainUI::btnQianDaoClick() { AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON); }

void MainUI::btnStartLockedClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    showToast(lockedStartTip);
}

void MainUI::btnBaoXiangClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    // Checked before the menu is hidden, or a scene without this panel would be left with neither
    // on screen.
    if (!panelBaoXiang) return;
    gameObject()->SetActive(false);
    panelBaoXiang->SetActive(true);
}
