/*
 * Shows the name of a timed blessing and counts its remaining seconds down on screen. Each
 * enabling or call of setState stops the running count, finds the texts again by name and reloads
 * the seconds from the store, then either goes idle or starts a new count. The count runs on the
 * panel's own copy and writes nothing back.
 */
#include "game/menu/PanelPropDivine.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"

namespace {

eng::Text* textAt(eng::GameObject* root, const char* name) {
    eng::GameObject* o = root->Find(name);
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

}  // namespace

std::string PanelPropDivine::blessingName(TIMERTYPE timeType) {
    switch (timeType) {
        case TIMERTYPE::divineAttackTime: return "攻击力+1";
        case TIMERTYPE::divineRateTime: return "攻速+0.1";
        case TIMERTYPE::divineGdTime: return "功德双倍";
        default: return {};
    }
}

void PanelPropDivine::OnEnable() { setState(); }

void PanelPropDivine::setState() {
    // Shown again or told of a new blessing while counting: one count, from the store.
    StopAllCoroutines();
    txtDivineTitle = textAt(gameObject(), "txtDivineTitle");
    txtShengyu = textAt(gameObject(), "txtShengyu");
    txtCount = textAt(gameObject(), "txtCount");
    const std::string name = blessingName(timeType);
    if (!name.empty()) {
        if (txtDivineTitle) txtDivineTitle->setText(name);
        divineSecond = PlayerStorage::Instance().getDivineSecond(timeType);
    }
    // With no name for the timer, divineSecond was not reloaded, so its previous value decides
    // here.
    if (divineSecond <= 0) {
        showIdle();
        return;
    }
    if (txtShengyu) txtShengyu->gameObject()->SetActive(true);
    StartCoroutine(beginCount());
}

void PanelPropDivine::showIdle() {
    if (txtShengyu) txtShengyu->gameObject()->SetActive(false);
    if (txtCount) txtCount->setText("");
}

eng::Routine PanelPropDivine::beginCount() {
    while (true) {
        if (divineSecond <= 0) {
            showIdle();
            co_return;
        }
        // The second is taken off before showing: a stored 3 appears as 2, 1, 0, and a second
        // after the 0 the panel goes idle.
        --divineSecond;
        if (txtCount) txtCount->setText(TimeTool::Instance().convertNumToTime(divineSecond));
        co_await eng::WaitSeconds{1.0f};
    }
}
