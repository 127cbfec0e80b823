// The three-card chest: the middle card is picked to begin with, a click moves the pick, and
// both ways out carry their props into the battle.
#include "MenuFixture.h"
#include "engine/core/Random.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PassData.h"
#include "game/menu/MainUI.h"
#include "game/menu/PanelOpenBaoxiang.h"

namespace menu_test {
namespace {

class ThreeCardChest : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        start("main");
        click("btnBaoXiang");
        step();
        panel = component<PanelOpenBaoxiang>("PanelOpenBaoxiang");
        ASSERT_TRUE(active("PanelOpenBaoxiang"));
        EXPECT_FALSE(active("MainUI"));
        run(PanelOpenBaoxiang::fadeSeconds + 0.05f);
        ASSERT_EQ(panel->dataPropEntity.size(), 3u);
    }
    const PassData& carried() { return *world->Find("PassData")->GetComponent<PassData>(); }
    PanelOpenBaoxiang* panel = nullptr;
};

TEST_F(ThreeCardChest, TheCardsShowAfterTheChestOpens) {
    EXPECT_FALSE(active("openBaoXiang"));
    EXPECT_FALSE(active("plProps"));
    run(panel->showPropsDelay + PanelOpenBaoxiang::revealSeconds + 0.05f);
    ASSERT_TRUE(active("plProps"));
    const float cardX[] = {-270, 0, 270};
    for (int i = 0; i < 3; ++i) {
        const PropEntity& p = panel->dataPropEntity[size_t(i)];
        const std::string card = "props/prop" + std::to_string(i);
        SCOPED_TRACE(card);
        EXPECT_EQ(text(card + "/txtName"), p.propName) << "no brackets on the chest's cards";
        EXPECT_EQ(p.propModel, p.propLevel);
        int stars = 0;
        for (eng::GameObject* s : find(card + "/plStars")->transform().children()) stars += s->name().rfind("star", 0) == 0;
        EXPECT_EQ(stars, p.propLevel + 1);
        EXPECT_FLOAT_EQ(find(card)->transform().localPosition().x, cardX[i]);
    }
    // The button and the timer lead to one deal.
    panel->openBaoXiang();
    EXPECT_EQ(find("props")->transform().childCount(), 4);
}

// The chest opens by itself half a second after it is shown, as its backdrop finishes fading in.
TEST_F(MenuScenes, TheThreeCardChestOpensHalfASecondAfterItIsShown) {
    start("main");
    click("btnBaoXiang");
    step();
    const PanelOpenBaoxiang* chest = component<PanelOpenBaoxiang>("PanelOpenBaoxiang");
    run(0.45f);
    EXPECT_TRUE(chest->dataPropEntity.empty()) << "not dealt yet";
    EXPECT_TRUE(active("openBaoXiang"));
    run(0.1f);
    EXPECT_EQ(chest->dataPropEntity.size(), 3u);
    EXPECT_FALSE(active("openBaoXiang"));
    EXPECT_NEAR(component<eng::Image>("PanelOpenBaoxiang/bg")->color.a, 0.9f, 1e-4f) << "the backdrop faded in to 0.9";
}

// A player quicker than the timer opens the chest by its button; the timer then deals nothing.
TEST_F(MenuScenes, TheThreeCardChestOpenedByItsButtonIsDealtOnce) {
    start("main");
    click("btnBaoXiang");
    step();
    const PanelOpenBaoxiang* chest = component<PanelOpenBaoxiang>("PanelOpenBaoxiang");
    run(0.2f);
    click("openBaoXiang");
    ASSERT_EQ(chest->dataPropEntity.size(), 3u);
    const std::vector<PropEntity> dealt = chest->dataPropEntity;
    run(1.0f);  // past the timer's half second
    EXPECT_EQ(chest->dataPropEntity.size(), 3u);
    EXPECT_EQ(find("props")->transform().childCount(), 4) << "three cards and the frame";
    for (size_t i = 0; i < dealt.size(); ++i) EXPECT_EQ(chest->dataPropEntity[i].propId, dealt[i].propId);
}

// The chest holds no draw of its own: its three cards are three draws of the prop draw every
// other prop comes from, in order, so a change to that draw reaches the chest too.
TEST_F(MenuScenes, TheThreeCardChestDealsThreeOfTheGamesPropDraws) {
    for (std::uint64_t seed : {3u, 11u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start("main");
        click("btnBaoXiang");
        step();
        const PanelOpenBaoxiang* chest = component<PanelOpenBaoxiang>("PanelOpenBaoxiang");
        eng::Random::seed(seed);
        click("openBaoXiang");
        ASSERT_EQ(chest->dataPropEntity.size(), 3u);
        eng::Random::seed(seed);
        for (const PropEntity& dealt : chest->dataPropEntity) {
            const PropEntity drawn = GameConst::getPropRandom();
            EXPECT_EQ(dealt.propId, drawn.propId);
            EXPECT_EQ(dealt.propLevel, drawn.propLevel);
            EXPECT_EQ(dealt.propModel, drawn.propLevel);
        }
    }
}

TEST_F(ThreeCardChest, StartingWithoutAClickCarriesTheMiddleCard) {
    run(2);
    const PropEntity middle = panel->dataPropEntity[1];
    click("startGame");
    step();
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    EXPECT_EQ(carried().passPropEntity, std::vector<PropEntity>{middle});
}

TEST_F(ThreeCardChest, TheLastCardClickedIsCarriedAndTheFrameSitsOnIt) {
    run(2);
    const std::vector<PropEntity> dealt = panel->dataPropEntity;
    EXPECT_EQ(panel->passPropEntity, std::vector<PropEntity>{dealt[1]});
    click("props/prop0");
    click("props/prop2");
    EXPECT_EQ(find("selectProp")->transform().localPosition(), find("props/prop2")->transform().localPosition());
    click("startGame");
    step();
    EXPECT_EQ(carried().passPropEntity, std::vector<PropEntity>{dealt[2]});
}

TEST_F(ThreeCardChest, TakeAllCarriesTheCardsInOrderAndKeepsTheFloor) {
    run(2);
    world->Find("PassData")->GetComponent<PassData>()->SelectLevel = 4;
    const std::vector<PropEntity> dealt = panel->dataPropEntity;
    click("btnGetAll");
    step();
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    EXPECT_EQ(carried().passPropEntity, dealt);
    EXPECT_EQ(carried().SelectLevel, 4);
}

}  // namespace
}  // namespace menu_test
