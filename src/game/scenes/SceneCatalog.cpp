#include "game/scenes/SceneCatalog.h"

#include "engine/core/GameObject.h"
#include "engine/core/FreedMemory.h"
#include "engine/ui/UIRect.h"
#include "game/battle_ui/BattlePanels.h"
#include "game/foundation/PlayerStorage.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MainSceneParts.h"
#include "game/scenes/StartScene.h"

namespace {

// The bottom edge below the player's line is the one stretch of screen no coming block
// reaches, on every shape of phone (the lane's far end fills the sides under the top row on
// tall ones). The blessings running when the battle begins take the left of it, their boxes
// a little narrower than the menu's rather than scaled down, so that their texts keep 36
// design pixels; the recording button takes the right-hand corner, with its tip above it.
void addHudPanels(eng::World& w) {
    eng::GameObject* hud = w.Find("UIGame");
    if (!hud) return;
    eng::GameObject* row = MainSceneParts::buildBlessingPanels(w, hud, eng::Vec2(0.5f, 0), eng::Vec2(-95, 70), 280, 290);
    const TIMERTYPE order[3] = {TIMERTYPE::divineGdTime, TIMERTYPE::divineAttackTime, TIMERTYPE::divineRateTime};
    for (int i = 0; i < 3; ++i)
        if (PlayerStorage::Instance().getDivineSecond(order[i]) <= 0)
            if (eng::GameObject* p = row->Find("PanelPropDivine" + std::to_string(i))) p->SetActive(false);
    eng::GameObject* record = MainSceneParts::buildRecordPanel(w, hud, eng::Vec2(1, 0), eng::Vec2(-100, 90));
    // Drawn before the rest of the HUD, so that the prop choice, the results and the advert
    // cover them.
    if (record) record->transform().SetAsFirstSibling();
    row->transform().SetAsFirstSibling();
    BattlePanels::buildSteerHint(w, hud)->transform().SetAsFirstSibling();
    BattlePanels::buildPause(w, hud);
}

}  // namespace

void buildBattleScene(eng::World& w) {
    eng::World::BuildScope scope(w);
    buildGameScene(w);
    addHudPanels(w);
}

std::vector<std::pair<std::string, eng::World::SceneBuilder>> gameSceneCatalog() {
    return {
        {kStartSceneName, &buildStartScene},
        {kMainSceneName, &buildMainScene},
        {kGameSceneName, &buildBattleScene},
    };
}

void registerGameScenes(eng::World& world) {
    // What the scene before freed goes back to the system once the new one is built (the
    // menu's pictures and meshes as the battle starts), instead of staying in the heap's arenas.
    for (auto& [name, builder] : gameSceneCatalog())
        world.registerScene(name, [build = builder](eng::World& w) {
            build(w);
            eng::returnFreedMemory();
        });
}
