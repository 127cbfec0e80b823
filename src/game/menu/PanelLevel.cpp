/*
 * Shows one floor at a time and starts the battle on it. OnEnable reads the highest won floor into
 * curLevel and opens on the one after it. The previous and next buttons move levelIndex by one and
 * call setInfo, which renews the texts, swaps the boss model and lets setLevelState judge the
 * floor as won, next or locked. Starting hands levelIndex and the props to the PassData object
 * before the game scene is loaded.
 */
#include "game/menu/PanelLevel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"
#include "game/menu/AAManager.h"
#include "game/menu/MainUI.h"
#include "game/menu/MenuKit.h"

namespace {
constexpr int kLastFloor = GameConst::FLOOR_COUNT - 1;
}

void PanelLevel::OnEnable() {
    // A curLevel of -1 means no floor is won yet and gives levelIndex 0.
    curLevel = PlayerStorage::Instance().getCurLevel();
    // With every floor won there is no next one: the last floor is shown, ready to fight again.
    levelIndex = std::clamp(curLevel + 1, 0, kLastFloor);
    setInfo();
}

void PanelLevel::removeModel() {
    if (objEnemy) eng::Destroy(objEnemy);
    // Cleared so that a second call, such as the one from setInfo after btnBackClick, does not
    // destroy the same model twice.
    objEnemy = nullptr;
}

void PanelLevel::setInfo() {
    removeModel();
    const auto& floors = DataManager::Instance().levelsList;
    if (levelIndex >= 0 && size_t(levelIndex) < floors.size()) {
        const LevelsEntity& floor = floors[size_t(levelIndex)];
        if (txtBossName) txtBossName->setText(floor.levelBossName);
        if (txtInfo) txtInfo->setText(floor.levelBossInfo);
    }
    if (txtCengShu) txtCengShu->setText("第" + GameConst::getCNNumber(levelIndex) + "层");
    if (btnPrev) btnPrev->SetActive(levelIndex != 0);
    if (btnNext) btnNext->SetActive(levelIndex != kLastFloor);
    if (levelIndex >= 0 && size_t(levelIndex) < levelsEnemyList.size() && levelsEnemyList[size_t(levelIndex)]) {
        objEnemy = world().Instantiate(levelsEnemyList[size_t(levelIndex)], cjLevel);
        eng::Animator* animator = nullptr;
        const eng::Transform& t = objEnemy->transform();
        // The animator is looked for on the model's first child, then on its second; a model with
        // neither gets no "main" animation.
        if (t.childCount() > 0) animator = t.GetChild(0)->GetComponent<eng::Animator>();
        if (!animator && t.childCount() > 1) animator = t.GetChild(1)->GetComponent<eng::Animator>();
        if (animator) animator->Play("main");
    }
    setLevelState();
}

void PanelLevel::setLevelState() {
    const int best = PlayerStorage::Instance().getBossCount(levelIndex);
    const size_t total = DataManager::Instance().getLevelData(levelIndex).size();
    const std::string beaten = "已击败小妖 ( " + std::to_string(best) + "/" + std::to_string(total) + "  ) ";
    eng::GameObject* labelObject = MenuKit::descendant(btnStart, "Text");
    eng::Text* label = labelObject ? labelObject->GetComponent<eng::Text>() : nullptr;
    // A null caption marks a locked floor and later hides btnStart. With curLevel 2, floors 0 to 2
    // get the rematch caption and badge 0, floor 3 the start caption and badge 1, and floor 4
    // onward no button, badge 1 and the hint to finish the floor before.
    const char* caption = nullptr;
    size_t badge = 1;
    std::string status;
    if (levelIndex <= curLevel) {
        caption = "重新挑战";
        badge = 0;
        status = beaten;
    } else if (levelIndex == curLevel + 1) {
        caption = "开始挑战";
        status = beaten;
    } else {
        status = "先完成上一关卡";
    }
    if (btnStart) {
        btnStart->SetActive(caption != nullptr);
        if (auto* button = btnStart->GetComponent<eng::Button>(); button && caption) button->interactable = true;
        if (label && caption) label->setText(caption);
    }
    if (eng::GameObject* frame = MenuKit::descendant(gameObject(), "xiangfuBg"))
        if (eng::GameObject* o = frame->Find("imgXiangfu"))
            if (auto* image = o->GetComponent<eng::Image>(); image && badge < xfList.size()) image->sprite = xfList[badge];
    if (eng::GameObject* o = MenuKit::descendant(gameObject(), "txtXiangFu"))
        if (auto* text = o->GetComponent<eng::Text>()) text->setText(status);
}

void PanelLevel::btnPrevClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    if (levelIndex == 0) return;
    --levelIndex;
    setInfo();
}

void PanelLevel::btnNextClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    if (levelIndex == kLastFloor) return;
    ++levelIndex;
    setInfo();
}

void PanelLevel::btnStartClick() {
    // Filled in before the load is requested, so that the battle scene can pick it up. The lock on
    // later floors rests on setLevelState hiding btnStart, not on a test here.
    if (eng::GameObject* carrier = world().Find(PassData::objectName))
        if (auto* pass = carrier->GetComponent<PassData>()) {
            pass->passPropEntity = MainUI::instance ? MainUI::instance->passPropEntity : std::vector<PropEntity>{};
            pass->SelectLevel = levelIndex;
        }
    AAManager::Instance().LoadScene("GameScene");
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
}

void PanelLevel::btnBackClick() {
    gameObject()->SetActive(false);
    if (MainUI::instance) {
        MainUI::instance->gameObject()->SetActive(true);
        MainUI::instance->changeCameraPos(MainUI::menuViewPosition);
    }
    // The model stands under cjLevel, so it is removed explicitly; OnEnable builds a new one on
    // return.
    removeModel();
}
