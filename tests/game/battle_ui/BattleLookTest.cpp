// How the battle reads on a portrait phone: what the camera shows in each pose, the blocks'
// labels against the HUD, the size of every text, and what stays clear of what.
#include <algorithm>
#include <vector>

#include "PanelFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UIRect.h"
#include "game/battle/CameraManager.h"
#include "game/battle/Enemy.h"
#include "game/battle_ui/BlockLabelFade.h"
#include "game/scenes/SceneCatalog.h"

namespace {

class BattleLook : public PanelScene {
protected:
    eng::Camera& camera() { return *eng::Camera::main(*world); }
    eng::Vec2 screen() { return world->input().screenSize(); }
    // A world point in design pixels from the top-left corner; z is its depth.
    eng::Vec3 onScreen(eng::Vec3 p) {
        const eng::Vec3 s = camera().WorldToScreenPoint(p, screen());
        const eng::Vec2 d = eng::CanvasLayout::forScreen(screen()).toDesign(eng::Vec2(s.x, s.y));
        return eng::Vec3(d, s.z);
    }
    eng::Vec2 design() { return hud().gameObject()->GetComponent<eng::Canvas>()->designSize(); }
    eng::Rect rectOf(eng::GameObject* o) { return o->GetComponent<eng::UIRect>()->worldRect(); }
    // The lowest edge of the HUD's top row: title badge, experience bar and rival panel.
    float hudBottom() {
        float bottom = 0;
        for (eng::GameObject* o : {hud().titleBg->gameObject(), hud().titleExp, hud().PanelRank})
            bottom = std::max(bottom, rectOf(o).yMax());
        return bottom;
    }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        const eng::Rect i = a.intersect(b);
        return i.width > 0 && i.height > 0;
    }
    bool inPicture(eng::Vec3 p) {
        return p.z > 0 && p.x >= 0 && p.x <= design().x && p.y >= 0 && p.y <= design().y;
    }
};

TEST_F(BattleLook, FollowingThePlayerTheLaneRunsFromTheBottomEdgeToTheHud) {
    start();
    run(1);
    const eng::Vec3 player = PlayerCol::instance->transform().position();
    const float H = design().y;
    const eng::Vec3 feet = onScreen(player), head = onScreen(player + eng::Vec3(0, 2, 0));
    EXPECT_TRUE(inPicture(feet) && inPicture(head));
    EXPECT_GT(head.y, 0.7f * H) << "the player stands near the bottom";
    EXPECT_NEAR(feet.x, design().x / 2, 1);

    // Blocks come into range with room to be seen coming: the stretch of lane beyond the
    // starting range takes a good share of the screen between the HUD and the range.
    const float range = gc().bulletRange;
    const eng::Vec3 atRange = onScreen(eng::Vec3(0, 1, range));
    EXPECT_GT(atRange.y - hudBottom(), 0.2f * H);
    EXPECT_LT(atRange.y, 0.55f * H);
    // A block at the range is big enough to read, and one at either lane bound is in view.
    const float width = onScreen(eng::Vec3(1, 1, range)).x - onScreen(eng::Vec3(-1, 1, range)).x;
    EXPECT_GT(width, 150) << "design pixels of a block's width";
    for (float x : {gameSceneTuning().minX - 1, gameSceneTuning().maxX + 1})
        EXPECT_TRUE(inPicture(onScreen(eng::Vec3(x, 1, range)))) << x;
}

TEST_F(BattleLook, TheArrivingBossFillsThePictureUnderItsTitleAndTheFightShowsBothSides) {
    start();
    spawner().createBoss();
    run(4);  // grown, and its title shown
    eng::GameObject* boss = spawner().gameObject()->Find("Boss");
    ASSERT_NE(boss, nullptr);
    const eng::Vec3 at = boss->transform().position();
    const eng::Vec3 feet = onScreen(eng::Vec3(at.x, 0, at.z)), top = onScreen(eng::Vec3(at.x, 6, at.z));
    EXPECT_TRUE(inPicture(feet)) << "feet at " << feet.y;
    EXPECT_TRUE(inPicture(top)) << "top at " << top.y;
    EXPECT_GT(feet.y - top.y, 0.4f * design().y) << "the boss is the picture, not the sky";
    ASSERT_TRUE(hud().BossTitle->activeSelf());
    EXPECT_GT(top.y, rectOf(hud().BossTitle).yMax()) << "its title stands in the sky above it";

    run(8);  // the fight has begun and the camera has pulled back
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    const eng::Vec3 player = PlayerCol::instance->transform().position();
    EXPECT_TRUE(inPicture(onScreen(player)));
    EXPECT_TRUE(inPicture(onScreen(player + eng::Vec3(0, 2, 0))));
    const eng::Vec3 walker = boss->transform().position();
    EXPECT_TRUE(inPicture(onScreen(eng::Vec3(walker.x, 0, walker.z))));
    EXPECT_TRUE(inPicture(onScreen(eng::Vec3(walker.x, 6, walker.z))));
    EXPECT_GT(onScreen(eng::Vec3(walker.x, 6, walker.z)).y, rectOf(hud().BossHp).yMax()) << "under its health bar";
}

TEST_F(BattleLook, AfterTheBossTheCameraTakesBackTheFollowingFraming) {
    start();
    const CameraManager& manager = *camera().gameObject()->GetComponent<CameraManager>();
    auto* rig = camera().gameObject()->GetComponent<eng::CameraRig>();
    EXPECT_EQ(rig->offset, manager.followFraming.offset);
    EXPECT_FLOAT_EQ(camera().fieldOfView, manager.followFraming.fieldOfView);

    EventCenter::Instance().EventTrigger(GameConst::eventCameraLookAtBoss);
    run(2.1f);
    EXPECT_EQ(rig->offset, manager.bossArrivalFraming.offset);
    EXPECT_FLOAT_EQ(camera().fieldOfView, manager.bossArrivalFraming.fieldOfView);
    EventCenter::Instance().EventTrigger(GameConst::eventCameraBeginBossFighting);
    run(2.1f);
    EXPECT_EQ(rig->offset, manager.bossFightFraming.offset);
    EventCenter::Instance().EventTrigger(GameConst::eventCameraFllowPlayer);
    run(2.1f);
    EXPECT_EQ(rig->offset, manager.followFraming.offset);
    EXPECT_FLOAT_EQ(camera().fieldOfView, manager.followFraming.fieldOfView);
}

TEST_F(BattleLook, ABlocksLabelsNeverShowOverTheHudAndAreWholeBelowIt) {
    start();
    run(1);
    Prop* block = placeBlock(EnemyManager::makeBallsEntity(1, BALLSTYPE::BOOK_DAMAGE), 30, eng::Vec3(2, 1, 45), "prop900");
    step(2);
    const std::vector<eng::TextMesh*> labels = block->gameObject()->GetComponentsInChildren<eng::TextMesh>(true);
    ASSERT_EQ(labels.size(), 2u);
    for (eng::TextMesh* l : labels) EXPECT_EQ(l->color.a, 0) << l->gameObject()->name() << " at the spawn line";

    // Down the lane step by step: a label that can be seen has its top below the HUD.
    const float line = hudBottom();
    bool seenWhole = false;
    for (float z = 45; z >= 6; z -= 0.5f) {
        block->transform().setLocalPosition(eng::Vec3(2, 1, z));
        step();
        for (eng::TextMesh* l : labels) {
            const float half = 0.5f * l->lineHeight() * l->transform().lossyScale().y;
            const float top = onScreen(l->transform().position() + eng::Vec3(0, half, 0)).y;
            if (l->color.a > 0) {
                EXPECT_GE(top, line) << l->gameObject()->name() << " at z " << z;
            }
            if (top > line + 80) {
                EXPECT_FLOAT_EQ(l->color.a, 1) << l->gameObject()->name() << " at z " << z;
            }
            seenWhole |= l->color.a == 1;
        }
    }
    EXPECT_TRUE(seenWhole);
}

TEST(BlockLabelFadeShare, NothingAboveTheLineWholeBelowTheBand) {
    BlockLabelFade fade;
    fade.clearLine = 250;
    fade.fadeBand = 60;
    const std::pair<float, float> cases[] = {{-40, 0}, {249, 0}, {250, 0}, {280, 0.5f}, {310, 1}, {1900, 1}};
    for (const auto& [y, share] : cases) EXPECT_FLOAT_EQ(fade.visibility(y), share) << y;
    fade.fadeBand = 0;
    EXPECT_EQ(fade.visibility(249), 0);
    EXPECT_EQ(fade.visibility(251), 1);
}

class BattleHud : public BattleLook {
protected:
    // The battle as the app builds it, with the blessing row and the recording button.
    void startWholeHud() {
        registerGameScenes(*world);
        start();
    }
};

TEST_F(BattleHud, EveryTextOfTheBattleIsAtLeast36DesignPixelsHigh) {
    startWholeHud();
    ASSERT_NE(world->Find("PanelRecord"), nullptr);
    int texts = 0;
    for (eng::Text* t : hud().gameObject()->GetComponentsInChildren<eng::Text>(true)) {
        const float size = float(t->fontSize) * eng::UIRect::placementOf(*t->gameObject()).scale().y;
        EXPECT_GE(size, 36) << t->gameObject()->name() << " \"" << t->text() << "\"";
        ++texts;
    }
    EXPECT_GT(texts, 30);
}

TEST_F(BattleHud, TheRecordingButtonKeepsClearOfTheBossBannersAndPanels) {
    startWholeHud();
    eng::GameObject* record = world->Find("PanelRecord");
    ASSERT_NE(record, nullptr);
    std::vector<eng::Rect> parts{rectOf(record)};
    for (eng::GameObject* o : {record->Find("BtnRecord"), record->Find("RecordTipText")}) parts.push_back(rectOf(o));
    // The warning banner where it stops, the introduction, the health panel, the rival panel,
    // the progress line and the tip.
    hud().tipBoss->transform().setLocalPosition(eng::Vec3(0, hud().tipBoss->transform().localPosition().y, 0));
    for (eng::GameObject* o : {hud().tipBoss, hud().BossTitle, hud().BossHp, hud().PanelRank,
                               hud().txtDy->gameObject(), hud().propTip})
        for (const eng::Rect& part : parts) EXPECT_FALSE(overlap(part, rectOf(o))) << o->name();
}

}  // namespace
