// The HUD's top row through a run and a boss: the merit figure, the boss count's place, and
// the title row and the boss's name each shown whole or not at all.
#include "PanelFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/foundation/LevelEntity.h"

namespace {

class HudRow : public PanelScene {
protected:
    eng::Rect rectOf(eng::GameObject* o) { return o->GetComponent<eng::UIRect>()->worldRect(); }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        const eng::Rect i = a.intersect(b);
        return i.width > 0 && i.height > 0;
    }
    eng::GameObject* merit() { return hud().txtMerit->gameObject(); }
    static LevelEntity boss() {
        LevelEntity e;
        e.bossName = "九尾狐";
        return e;
    }
};

TEST_F(HudRow, ThePlayersMeritShowsBesideTheBarAsTheRivalsDoes) {
    start();
    ASSERT_NE(hud().txtMerit, nullptr);
    EXPECT_EQ(hud().txtMerit->text(), "0");
    hud().addTitleExp(3);
    hud().addTitleExp(4);
    EXPECT_EQ(hud().txtMerit->text(), "7");
    EXPECT_EQ(gc().mTitleExp, 7);
    // On the caption row above the bar, clear of the badge and the rival panel.
    const eng::Rect figure = rectOf(merit()), bar = rectOf(hud().titleExp);
    EXPECT_LE(figure.yMax(), bar.y);
    EXPECT_FALSE(overlap(figure, rectOf(hud().titleBg->gameObject())));
    EXPECT_FALSE(overlap(figure, rectOf(hud().PanelRank)));
}

TEST_F(HudRow, TheBossCountSitsInTheTopRowClearOfEveryPanel) {
    start();
    const eng::Rect count = rectOf(hud().txtDy->gameObject());
    const eng::Rect badge = rectOf(hud().titleBg->gameObject()), rival = rectOf(hud().PanelRank);
    // Not lower than the badge, the row's lowest part: no block label shows up there.
    EXPECT_LE(count.yMax(), badge.yMax());
    for (eng::GameObject* o : {hud().titleBg->gameObject(), hud().titleExp, merit(), hud().PanelRank, hud().BossHp})
        EXPECT_FALSE(overlap(count, rectOf(o))) << o->name();
    EXPECT_LE(count.xMax(), rival.x);
}

TEST_F(HudRow, DuringABossTheBadgeTheBarAndTheMeritGoTogetherAndComeBack) {
    start();
    hud().showBossTip();
    for (eng::GameObject* o : {hud().titleBg->gameObject(), hud().titleExp, merit(), hud().PanelRank})
        EXPECT_FALSE(o->activeSelf()) << o->name() << " during the boss";
    hud().showGameUI();
    for (eng::GameObject* o : {hud().titleBg->gameObject(), hud().titleExp, merit(), hud().PanelRank})
        EXPECT_TRUE(o->activeSelf()) << o->name() << " after the boss";
}

TEST_F(HudRow, FromTheLastTitleOnTheBarStaysAwayAfterABoss) {
    start();
    hud().titleEntity.titleId = 7;
    hud().showBossTip();
    hud().showGameUI();
    EXPECT_TRUE(hud().titleBg->gameObject()->activeSelf());
    EXPECT_TRUE(merit()->activeSelf());
    EXPECT_FALSE(hud().titleExp->activeSelf());
}

TEST_F(HudRow, TheHealthPanelTakesOverTheBossesNameFromTheIntroduction) {
    start();
    hud().showBossTitle(boss());
    run(7.5f);  // the introduction is fading out
    ASSERT_TRUE(hud().BossTitle->activeSelf());
    hud().showBossHp(boss(), 500);
    step();
    EXPECT_FALSE(hud().BossTitle->activeSelf()) << "the name would show twice";
    EXPECT_TRUE(hud().BossHp->activeSelf());
    run(2);
    EXPECT_FALSE(hud().BossTitle->activeSelf());
    EXPECT_EQ(textOf(hud().BossHp, "txtBossName"), "九尾狐");
}

}  // namespace
