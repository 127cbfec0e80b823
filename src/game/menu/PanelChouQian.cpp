/*
 * Puts one of three faces on the draw button, chosen from the stored stock of free lots and the
 * stored cool-down. Enabling the block runs setQiuQianState, which looks the widgets up, picks the
 * state and, in the advert state, starts a coroutine that counts divineSecond down and then
 * switches to DIVINE. PanelDivine reads divineSecond through the static instance to decide whether
 * a press costs an advert.
 */
#include "game/menu/PanelChouQian.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"
#include "game/menu/MenuKit.h"

PanelChouQian* PanelChouQian::instance = nullptr;

namespace {

template <class T>
T* under(eng::GameObject* root, const char* name) {
    eng::GameObject* o = MenuKit::descendant(root, name);
    return o ? o->GetComponent<T>() : nullptr;
}

void show(eng::Graphic* g, bool visible) {
    if (g) g->gameObject()->SetActive(visible);
}

}  // namespace

void PanelChouQian::Start() { instance = this; }

void PanelChouQian::OnDestroy() {
    // Only the block that is still registered clears the pointer, so a late destroy cannot drop a
    // newer block.
    if (instance == this) instance = nullptr;
}

void PanelChouQian::OnEnable() { setQiuQianState(); }

void PanelChouQian::findWidgets() {
    eng::GameObject* button = MenuKit::descendant(gameObject(), "btnChouQian");
    txtBtnQiuQIan = under<eng::Text>(button, "txtBtnQiuQIan");
    txtBtnNowQiuQIan = under<eng::Text>(button, "txtBtnNowQiuQIan");
    txtNextDivine = under<eng::Text>(button, "txtNextDivine");
    txtDivineTitle = under<eng::Text>(button, "txtDivineTitle");
    imgAdIcon = under<eng::Image>(button, "imgAdIcon");
}

void PanelChouQian::setQiuQianState() {
    findWidgets();
    PlayerStorage& storage = PlayerStorage::Instance();
    // A free lot wins over the cool-down, which is then not read at all: divineSecond keeps its
    // former value.
    freeDivineCount = storage.getFreeDivineCount();
    if (freeDivineCount > 0) {
        setChouQianState(DIVINESTATE::FREE);
        return;
    }
    divineSecond = storage.getDivineSecond(TIMERTYPE::divineTime);
    if (divineSecond <= 0) {
        setChouQianState(DIVINESTATE::DIVINE);
        return;
    }
    setChouQianState(DIVINESTATE::AD);
    StartCoroutine(beginCount());
}

void PanelChouQian::setChouQianState(DIVINESTATE divineState) {
    state = divineState;
    const bool advert = divineState == DIVINESTATE::AD;
    show(txtBtnQiuQIan, !advert);
    if (txtBtnQiuQIan && divineState == DIVINESTATE::FREE)
        txtBtnQiuQIan->setText("免费求签 x" + std::to_string(freeDivineCount));
    if (txtBtnQiuQIan && divineState == DIVINESTATE::DIVINE) txtBtnQiuQIan->setText("求 签");
    show(txtBtnNowQiuQIan, advert);
    show(txtNextDivine, advert);
    show(txtDivineTitle, advert);
    show(imgAdIcon, advert);
}

eng::Routine PanelChouQian::beginCount() {
    while (true) {
        if (divineSecond <= 0) {
            setChouQianState(DIVINESTATE::DIVINE);
            co_return;
        }
        // The count drops before it is shown, so a stored 5 first reads as 4, and the 0 stands for
        // one second before DIVINE takes over.
        --divineSecond;
        if (txtDivineTitle) txtDivineTitle->setText(TimeTool::Instance().convertNumToTime(divineSecond));
        co_await eng::WaitSeconds{1.0f};
    }
}
