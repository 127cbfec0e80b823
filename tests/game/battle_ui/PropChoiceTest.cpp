/*
 * Checks the offer of three prop cards from its opening to the grant and the return to the battle.
 * Many tests open the offer, overwrite the drawn rows with known ones, click a card or answer as
 * the host would, and compare the run's statistics before and after. The offer stops the run
 * through its game state while the world keeps stepping, so the panel's start-up and the cards'
 * growth still go on. Other tests look at the draw, the layout and the card texts, and the last
 * one tries the row conversion without a scene.
 */
#include "PanelFixture.h"
#include "game/battle_ui/PanelPropThree.h"
#include "game/foundation/UIProp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRect.h"

namespace {

class PropChoice : public PanelScene {
protected:
    // Needs start() first. The returned panel is the live one, so a test may replace propListThree
    // before clicking; a click takes the row at its card's index.
    PanelPropThree& open() {
        hud().showPanelPropList();
        step(2);  // the panel's start-up connects its cards
        return *hud().PanelPropList->GetComponent<PanelPropThree>();
    }
    eng::GameObject* panel() { return hud().PanelPropList; }
};

TEST_F(PropChoice, OpeningPausesTheRunAndDrawsThreeCards) {
    start();
    Prop* block = placeBlock(EnemyManager::makeBallsEntity(0, BALLSTYPE::BOOK_RANGE), 50, eng::Vec3(3, 1, 30), "prop900");
    PanelPropThree& choice = open();
    EXPECT_EQ(gc().gameState, GAMESTATE::PAUSE);
    ASSERT_EQ(choice.propListThree.size(), 3u);
    // The offer listens for the grant of all three while it is open. The count has to fall back to
    // 0 once a card is taken.
    EXPECT_EQ(listeners("getAllSuccess"), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(textOf(panel(), "props/prop" + std::to_string(i) + "/txtName"),
                  "《" + choice.propListThree[size_t(i)].propName + "》");
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectC), "showProp");

    // The cards grow in and the battle below stands still.
    const float z = block->transform().position().z;
    run(1);
    EXPECT_FLOAT_EQ(child(panel(), "props")->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(block->transform().position().z, z);
}

TEST_F(PropChoice, TakingACardGrantsThatCardWithItsEffectAndResumes) {
    start();
    Prop* block = placeBlock(EnemyManager::makeBallsEntity(0, BALLSTYPE::BOOK_RANGE), 50, eng::Vec3(3, 1, 30), "prop900");
    PanelPropThree& choice = open();
    // Three different kinds, so that granting the wrong row would move the wrong statistic.
    choice.propListThree = {row(1, 0, 0, 1), row(0, 1, 0, 2), row(0, 0, 1, 3)};
    const float rate = gc().firingRate, damage = gc().bulletDamage, range = gc().bulletRange;
    const size_t playerChildren = player().transform().children().size();

    ASSERT_TRUE(click(panel(), "props/prop1"));
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_TRUE(choice.propListThree.empty());
    EXPECT_EQ(listeners("getAllSuccess"), 0u);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.5f) << "a level-2 damage book";
    EXPECT_FLOAT_EQ(gc().firingRate, rate);
    EXPECT_FLOAT_EQ(gc().bulletRange, range);
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectC), "playEffect2");
    EXPECT_EQ(player().transform().children().size(), playerChildren + 1) << "the pick-up effect";

    const float z = block->transform().position().z;
    run(0.5f);
    EXPECT_LT(block->transform().position().z, z) << "the run goes on";
}

TEST_F(PropChoice, AnAdvertGrantsAllThreeStatisticsOnly) {
    start();
    PanelPropThree& choice = open();
    // The two damage rows add up, 0.2 + 0.3 = 0.5, so granting just one of them would show. The
    // speed row lowers firingRate instead of raising it.
    choice.propListThree = {row(0, 1, 0, 0), row(0, 1, 0, 1), row(1, 0, 0, 4)};
    const float rate = gc().firingRate, damage = gc().bulletDamage;
    const size_t playerChildren = player().transform().children().size();

    ASSERT_TRUE(click(panel(), "btnGetAll"));
    EXPECT_EQ(sentCount("ad_getall"), 1);
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectA), "Button");
    // The click sends the request and grants nothing itself. The grant depends on the host's
    // reply, so two seconds without one must leave the offer open.
    run(2);
    EXPECT_EQ(gc().gameState, GAMESTATE::PAUSE) << "the offer waits for the advert";
    EXPECT_TRUE(panel()->activeSelf());

    hostReplies("ad_getall");
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.2f + 0.3f) << "damage books of levels 0 and 1";
    EXPECT_FLOAT_EQ(gc().firingRate, rate - 0.1f) << "a level-4 speed book";
    EXPECT_TRUE(hud().propTip->activeSelf());
    EXPECT_EQ(textOf(hud().propTip, "txtTips"), "获得三个道具");
    EXPECT_EQ(player().transform().children().size(), playerChildren) << "no pick-up effect";
    // The clip on this channel is still the one from the opening, so the unchanged name shows that
    // no other clip has replaced it.
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectC), "showProp") << "no pick-up sound";

    // A second grant after the offer has closed reaches nobody.
    hostReplies("ad_getall");
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.2f + 0.3f);
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
}

TEST_F(PropChoice, ACardCanStillBeTakenWhileTheAdvertRuns) {
    start();
    PanelPropThree& choice = open();
    choice.propListThree = {row(0, 0, 1, 4), row(0, 1, 0, 4), row(1, 0, 0, 0)};
    const float range = gc().bulletRange, damage = gc().bulletDamage;
    ASSERT_TRUE(click(panel(), "btnGetAll"));
    // Taking the card closes the offer and drops its listener, so the reply below no longer
    // reaches it and the damage row stays ungranted.
    ASSERT_TRUE(click(panel(), "props/prop0"));
    hostReplies("ad_getall");  // the advert ends after the card was taken
    EXPECT_FLOAT_EQ(gc().bulletRange, range + 2.0f) << "a level-4 range book";
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage) << "only the card taken counts";
}

TEST_F(PropChoice, EachOpeningDrawsAFreshOffer) {
    start();
    std::vector<std::vector<PropEntity>> offers;
    for (int i = 0; i < 4; ++i) {
        // Copied before the click, because taking a card empties the list.
        offers.push_back(open().propListThree);
        ASSERT_TRUE(click(panel(), "props/prop0"));
        step();
    }
    // Twelve draws from a pool of nineteen rows with five levels do not come out alike.
    bool differ = false;
    // One difference from the first offer is enough, so two offers that happen to match do not
    // fail the test.
    for (size_t i = 1; i < offers.size(); ++i) differ |= offers[i] != offers[0];
    EXPECT_TRUE(differ);
}

TEST_F(PropChoice, TheOfferOpensOverADarkBackdropThatKeepsPressesFromTheBattle) {
    start();
    open();
    run(0.5f);
    auto* bg = child(panel(), "bg")->GetComponent<eng::Image>();
    auto* plate = child(panel(), "plBack")->GetComponent<eng::Image>();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(plate, nullptr);
    EXPECT_FLOAT_EQ(bg->color.a, PanelPropThree::kDimAlpha);
    EXPECT_LT(bg->color.r + bg->color.g + bg->color.b, 0.01f) << "black";
    EXPECT_FLOAT_EQ(plate->color.a, PanelPropThree::kPlateAlpha);

    // The dimming covers the whole screen, the plate holds the title, every card and the
    // button, and both draw under them.
    const eng::Canvas* canvas = hud().gameObject()->GetComponent<eng::Canvas>();
    const eng::Rect screen{0, 0, canvas->designSize().x, canvas->designSize().y};
    EXPECT_EQ(bg->gameObject()->GetComponent<eng::UIRect>()->worldRect(), screen);
    const eng::Rect back = plate->gameObject()->GetComponent<eng::UIRect>()->worldRect();
    for (const char* part : {"txtChooseTitle", "props/prop0", "props/prop1", "props/prop2", "btnGetAll"}) {
        const eng::Rect r = child(panel(), part)->GetComponent<eng::UIRect>()->worldRect();
        // An intersection equal to the part itself means that the part lies wholly inside the
        // plate.
        EXPECT_EQ(back.intersect(r), r) << part;
    }
    const eng::Rect progress = hud().txtDy->gameObject()->GetComponent<eng::UIRect>()->worldRect();
    // Compared by area, so a shared edge would still pass.
    EXPECT_EQ(back.intersect(progress).width * back.intersect(progress).height, 0) << "the boss count stays readable";
    // Children are drawn in order, so a lower index lies underneath.
    const auto& order = panel()->transform().children();
    // A missing name gives -1, which would count as lying under everything. The lookups of bg and
    // plBack above rule that out for the two names where it would matter.
    auto at = [&](const char* name) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->name() == name) return int(i);
        return -1;
    };
    EXPECT_LT(at("bg"), at("plBack"));
    EXPECT_LT(at("plBack"), at("props"));

    // A press on the lane below the offer lands on the dimming, not on the battle.
    const eng::Vec2 lane = canvas->designToScreen(eng::Vec2(540, 1800));
    EXPECT_EQ(eng::UIEventSystem::raycast(*world, lane), bg->gameObject());
}

TEST_F(PropChoice, EveryCardSaysWhatTakingItGivesWeaponsIncluded) {
    start();
    int weapons = 0;
    // The draw is random, so offers are opened until one holds a weapon, at most 40 of them. If
    // none does, the assertion after the loop fails, so the test cannot pass with the weapon
    // branch untried.
    for (int offer = 0; offer < 40 && weapons == 0; ++offer) {
        PanelPropThree& choice = open();
        for (int i = 0; i < 3; ++i) {
            const PropEntity& p = choice.propListThree[size_t(i)];
            const std::string info = textOf(panel(), "props/prop" + std::to_string(i) + "/txtInfo");
            if (p.propType == 0) {
                ++weapons;
                EXPECT_EQ(info, PanelPropThree::kNoBonusLine) << p.propName;
            } else {
                EXPECT_EQ(info, UIProp::effectText(p)) << p.propName;
                EXPECT_NE(info, "") << p.propName;
            }
        }
        if (weapons > 0) break;
        // Closes this offer so that the next open() draws again. It is not reached once a weapon
        // has been found.
        ASSERT_TRUE(click(panel(), "props/prop0"));
        step();
    }
    ASSERT_GT(weapons, 0) << "the pool offers weapons";
}

TEST_F(PropChoice, TakingAWeaponCardChangesNoStatisticAsItsLineSays) {
    start();
    PanelPropThree& choice = open();
    PropEntity weapon = row(0, 0, 0, 3);
    weapon.propType = 0;
    // The other two rows are damage books, so granting one of them by mistake would move
    // bulletDamage.
    choice.propListThree = {weapon, row(0, 1, 0, 0), row(0, 1, 0, 0)};
    ASSERT_EQ(PanelPropThree::effectLine(weapon), PanelPropThree::kNoBonusLine);
    EXPECT_EQ(PanelPropThree::effectLine(row(0, 1, 0, 2)), UIProp::effectText(row(0, 1, 0, 2)));
    const float rate = gc().firingRate, damage = gc().bulletDamage, range = gc().bulletRange;
    ASSERT_TRUE(click(panel(), "props/prop0"));
    EXPECT_FLOAT_EQ(gc().firingRate, rate);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage);
    EXPECT_FLOAT_EQ(gc().bulletRange, range);
}

// Damage goes before rate and rate before range, and the level picks the value within the kind.
// With damage and rate both set at level 2, the result is a damage book worth 0.5 and the rate
// flag is ignored.
TEST(PropChoiceConvert, TheFirstEffectFlagDecidesTheKindAndValue) {
    struct Case {
        int rate, damage, range, level;
        BALLSTYPE type;
        float value;
    };
    const Case cases[] = {
        {0, 1, 0, 3, BALLSTYPE::BOOK_DAMAGE, 1.0f},
        {1, 1, 0, 2, BALLSTYPE::BOOK_DAMAGE, 0.5f},  // damage counts first
        {1, 0, 1, 4, BALLSTYPE::BOOK_RATE, 0.1f},
        {0, 0, 1, 0, BALLSTYPE::BOOK_RANGE, 0.2f},
        {0, 0, 0, 2, BALLSTYPE::BOOK_RATE, 0},  // a weapon row changes nothing
    };
    for (const Case& c : cases) {
        PropEntity p;
        p.propName = "降魔真经";
        p.propAddRate = c.rate;
        p.propAddDamage = c.damage;
        p.propAddRange = c.range;
        p.propLevel = c.level;
        const BallsEntity b = PanelPropThree::convertPropEntityToBallsEntity(p);
        EXPECT_EQ(b.ballsType, c.type) << c.rate << c.damage << c.range;
        EXPECT_FLOAT_EQ(b.ballsAddValue, c.value) << c.rate << c.damage << c.range;
        EXPECT_EQ(b.ballsLevel, c.level);
        EXPECT_EQ(b.ballsModel, c.level);
        EXPECT_EQ(b.ballsName, "降魔真经");
    }
}

}  // namespace
