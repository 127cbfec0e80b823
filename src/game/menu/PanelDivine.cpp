/*
 * Runs one draw as a chain of timed steps. A press on the draw button, or the divineSuccess event
 * after an advert, reaches exeChouqian, which raises drawing_ and locks the way out. Each step
 * then invokes the next: shake, turn, flight to the camera and result card, which appears 0.5 +
 * 2.0 + 1.0 + 0.5 = 4 seconds after the start. btnOkClick puts the stick back and clears drawing_,
 * so the next draw can begin. selectDivineEntity and selectQian, set during the shake, carry the
 * lot and its stick through the later steps.
 */
#include "game/menu/PanelDivine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/PlayerStorage.h"
#include "game/menu/HostMessage.h"
#include "game/menu/MainUI.h"
#include "game/menu/MenuKit.h"
#include "game/menu/PanelChouQian.h"
#include "game/menu/PanelPropDivine.h"
#include "game/platform/AndroidSdk.h"

PanelDivine::PanelDivine() {
    // Invoke looks these steps up by name, so each string here must match the one given to Invoke
    // further down.
    registerMethod("shakeQianTong", [this] { shakeQianTong(); });
    registerMethod("rotateSelectQian", [this] { rotateSelectQian(); });
    registerMethod("rotateMoveToCamera", [this] { rotateMoveToCamera(); });
    registerMethod("showResultUI", [this] { showResultUI(); });
}

std::optional<TIMERTYPE> PanelDivine::blessingOf(int divineModel) {
    switch (divineModel) {
        case 0: return TIMERTYPE::divineGdTime;
        case 1: return TIMERTYPE::divineAttackTime;
        case 2: return TIMERTYPE::divineRateTime;
        default: return std::nullopt;
    }
}

void PanelDivine::Awake() { findWidgets(); }

void PanelDivine::findWidgets() {
    auto find = [this](const char* name) { return MenuKit::descendant(gameObject(), name); };
    chouqian = CjDivine ? MenuKit::descendant(CjDivine, "chouqian") : nullptr;
    chouQianBg = CjDivine ? MenuKit::descendant(CjDivine, "chouQianBg") : nullptr;
    plChouQian = find("plChouQian");
    plResult = find("plResult");
    btnOK = plResult ? MenuKit::descendant(plResult, "btnOK") : nullptr;
    eng::GameObject* frame = plResult ? MenuKit::descendant(plResult, "SxBg") : nullptr;
    eng::GameObject* picture = frame ? frame->Find("imgSxQIan") : nullptr;
    imgSxQIan = picture ? picture->GetComponent<eng::Image>() : nullptr;
    eng::GameObject* info = plResult ? MenuKit::descendant(plResult, "txtInfo") : nullptr;
    eng::GameObject* word = plResult ? MenuKit::descendant(plResult, "txtWord") : nullptr;
    txtInfo = info ? info->GetComponent<eng::Text>() : nullptr;
    txtWord = word ? word->GetComponent<eng::Text>() : nullptr;
    // A missing piece is reported but does not stop the panel: the later steps test these pointers
    // before use.
    if (!chouqian || !plChouQian || !plResult || !imgSxQIan || !txtInfo || !txtWord)
        eng::Debug::LogError("PanelDivine: the screen lacks chouqian, plChouQian or plResult with its SxBg/imgSxQIan, "
                             "txtInfo and txtWord");
}

void PanelDivine::OnEnable() {
    EventCenter::Instance().AddEventListener("divineSuccess", EventListener(this, &PanelDivine::divineSuccess));
}

void PanelDivine::OnDisable() {
    // Removal names the same object and method as OnEnable does. While the screen is off, an
    // advert's grant is not heard here.
    EventCenter::Instance().RemoveEventListener("divineSuccess", EventListener(this, &PanelDivine::divineSuccess));
}

void PanelDivine::btnChouQianClick() {
    if (drawing_) return;
    PlayerStorage& storage = PlayerStorage::Instance();
    // A free lot goes first and leaves the cool-down untouched; only the last branch starts it.
    if (storage.getFreeDivineCount() >= 1) {
        exeChouqian();
        storage.setFreeDivineCount(-1);
        return;
    }
    // The running count on the draw block decides here, not storage. The press ends with a request
    // to the host, and the draw itself waits for divineSuccess.
    if (PanelChouQian::instance && PanelChouQian::instance->divineSecond >= 1) {
        sendHostMsg(AndroidSdk::args_ad_divine);
        return;
    }
    exeChouqian();
    storage.setDivineSecond(TIMERTYPE::divineTime, cooldownSeconds);
}

void PanelDivine::divineSuccess(const EventInfo&) {
    // The advert pays for one draw; a grant arriving during a draw pays for nothing.
    if (!drawing_) exeChouqian();
}

void PanelDivine::exeChouqian() {
    drawing_ = true;
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    AudioManager::PlayAudioEffectB(GameConst::AU_DIVINE);
    if (plChouQian) plChouQian->SetActive(false);
    // Leaving mid-draw would lose a lot already paid for.
    setLeaveEnabled(false);
    Invoke("shakeQianTong", 0.5f);
}

void PanelDivine::setLeaveEnabled(bool enabled) {
    if (eng::GameObject* back = MenuKit::descendant(gameObject(), "btnMain"))
        if (auto* button = back->GetComponent<eng::Button>()) button->interactable = enabled;
}

void PanelDivine::shakeQianTong() {
    const auto& lots = DataManager::Instance().divineList;
    if (lots.empty() || !chouqian) {
        eng::Debug::LogError("PanelDivine: no divination lots or no lot tube; the draw is abandoned");
        // No later step follows from here, so the lock and the hidden draw block left by
        // exeChouqian are undone on the spot.
        drawing_ = false;
        setLeaveEnabled(true);
        if (plChouQian) plChouQian->SetActive(true);
        return;
    }
    selectDivineEntity = lots[size_t(eng::Random::Range(0, int(lots.size())))];
    // The lot is paid for and drawn: its blessing must survive the game being closed on the
    // way to the result card or on it.
    grantBlessing();
    if (eng::GameObject* tube = chouqian->Find("pr_qiantong"))
        eng::DOMoveY(tube->transform(), tubeTopY, shakeLegSeconds).SetLoops(6, eng::LoopType::Yoyo);
    // Which stick is chosen is a separate roll and says nothing about the lot; the lot shows only
    // in the word texture put on the stick below.
    selectQianId = eng::Random::Range(0, 5);
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* stick = chouqian->Find("qian" + std::to_string(i));
        if (!stick) continue;
        const bool chosen = i == selectQianId;
        if (chosen) {
            selectQian = stick;
            // Taken before the tween moves the stick, so btnOkClick can return it to its place.
            defaultSelectQianPos = stick->transform().localPosition();
        }
        // A yoyo with an even number of legs ends where it began, with an odd number at its
        // target. The other sticks are back after 6 x 0.3 = 1.8 s, while the chosen one stays at
        // its target height after 5 x 0.3 = 1.5 s. Both fit into the 2 s before rotateSelectQian.
        eng::DOLocalMoveY(stick->transform(), eng::Random::Range(1.0f, 1.3f), shakeLegSeconds)
            .SetLoops(chosen ? 5 : 6, eng::LoopType::Yoyo);
    }
    const int word = selectDivineEntity.divineId;
    if (selectQian && word >= 0 && size_t(word) < textureList.size())
        if (eng::GameObject* plate = selectQian->Find("pr_qian_word"))
            if (auto* renderer = plate->GetComponent<eng::MeshRenderer>())
                renderer->material()->SetTexture("_MainTex", textureList[size_t(word)]);
    Invoke("rotateSelectQian", 2.0f);
}

void PanelDivine::grantBlessing() const {
    // Only worth 0 is a good lot. Worth is also the index into sxQianList, so picture 0 belongs to
    // the good lot.
    if (selectDivineEntity.divineWorth != 0) return;
    if (auto blessing = blessingOf(selectDivineEntity.divineModel))
        PlayerStorage::Instance().setDivineSecond(*blessing, blessingSeconds);
}

void PanelDivine::rotateSelectQian() {
    if (selectQian) eng::DORotate(selectQian->transform(), eng::Vec3(0, 180, 0), 1.0f);
    // The delay equals the tween's length, so the flight starts when the turn is done; change the
    // two together.
    Invoke("rotateMoveToCamera", 1.0f);
}

void PanelDivine::rotateMoveToCamera() {
    if (selectQian) eng::DOLocalMove(selectQian->transform(), stickAtCamera, 0.5f);
    Invoke("showResultUI", 0.5f);
}

void PanelDivine::showResultUI() {
    if (chouQianBg) chouQianBg->SetActive(true);
    if (txtInfo) txtInfo->setText(selectDivineEntity.divineInfo);
    if (txtWord) txtWord->setText("“" + selectDivineEntity.divineWord + "”");
    if (plResult) plResult->SetActive(true);
    const int worth = selectDivineEntity.divineWorth;
    if (imgSxQIan && worth >= 0 && size_t(worth) < sxQianList.size()) imgSxQIan->sprite = sxQianList[size_t(worth)];
    // The screen's blessing timers show the one the card announces.
    for (PanelPropDivine* timer : gameObject()->GetComponentsInChildren<PanelPropDivine>())
        if (timer->isActiveAndEnabled()) timer->setState();
}

void PanelDivine::btnOkClick() {
    if (selectQian) {
        // Undoes the half turn and the flight, so the stick stands in the tube again for the next
        // draw.
        selectQian->transform().setLocalEulerAngles(eng::Vec3(0));
        selectQian->transform().setLocalPosition(defaultSelectQianPos);
    }
    if (chouQianBg) chouQianBg->SetActive(false);
    if (plResult) plResult->SetActive(false);
    drawing_ = false;
    setLeaveEnabled(true);
    if (plChouQian) plChouQian->SetActive(true);
}

void PanelDivine::btnMainClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    gameObject()->SetActive(false);
    if (MainUI) MainUI->SetActive(true);
    if (mCamera) {
        // The member MainUI hides the class of that name, so the leading :: is needed to reach the
        // class constants.
        mCamera->transform().setLocalPosition(::MainUI::menuViewPosition);
        mCamera->transform().setLocalEulerAngles(eng::Vec3(::MainUI::menuViewPitch, 0, 0));
    }
}
