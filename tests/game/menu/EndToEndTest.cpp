// One whole visit, as a player makes it: the loading screen, a free prop from the chest, the
// first floor, a defeat, and back in the menu the run's merit on the leaderboard.
#include "MenuFixture.h"
#include "game/battle/GameController.h"
#include "game/foundation/PassData.h"
#include "game/menu/MainUI.h"
#include "game/menu/RankManager.h"

namespace menu_test {
namespace {

using EndToEnd = MenuScenes;

TEST_F(EndToEnd, MenuChestLevelSelectBattleDefeatAndBackWithTheMerit) {
    start("start");
    run(4.1f);
    ASSERT_EQ(world->activeSceneName(), "main");

    click("btnOpen");
    run(1.2f);
    click("btnPropClose");
    step();
    ASSERT_EQ(MainUI::instance->passPropEntity.size(), 1u);
    const PropEntity taken = MainUI::instance->passPropEntity[0];

    click("MainUI/btnStart");
    step();
    click("PanelLevel/btnStart");
    step();
    ASSERT_EQ(world->activeSceneName(), "GameScene");
    EXPECT_EQ(world->Find("PassData")->GetComponent<PassData>()->passPropEntity, std::vector<PropEntity>{taken});

    // Nobody steers. The first floor is gentle enough that a carried prop can win it standing
    // still, so after a while the guns stop hurting and a block is sure to reach the character.
    for (int s = 0; s < 20 && !active("panelRevive"); ++s) run(0.5f);
    if (!active("panelRevive")) GameController::instance()->bulletDamage = 0;
    for (int s = 0; s < 600 && !active("panelRevive"); ++s) run(0.5f);
    ASSERT_TRUE(active("panelRevive")) << "the character never fell";
    run(5.5f);
    ASSERT_TRUE(active("btnBackToMenu"));
    const std::string runMerit = text("plResult/txtZhanLi");
    click("btnBackToMenu");
    step();
    ASSERT_EQ(world->activeSceneName(), "main");
    EXPECT_TRUE(MainUI::instance->passPropEntity.empty()) << "the hand starts empty after every battle";

    const int best = storage().getGongDe();
    EXPECT_EQ(std::to_string(best), runMerit);
    EXPECT_GT(best, 0) << "the guns broke something before the end";
    click("btnRank");
    step();
    EXPECT_EQ(text("txtMyZhanLi"), std::to_string(best));
    int place = 0;
    RankEntity me;
    me.rankCount = best;
    RankManager::slotPlayer(DataManager::Instance().rankList, me, place);
    EXPECT_EQ(text("txtMyRank"), place ? std::to_string(place) : std::string("未上榜"));
}

}  // namespace
}  // namespace menu_test
