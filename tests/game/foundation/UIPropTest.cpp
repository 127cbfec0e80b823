/*
 * Checks how a prop's data ends up on its card: name, title colour, effect line, icon and star
 * row. The fixture builds a small card by hand, and the tests bind one PropEntity after another to
 * it, then read the widgets back. Binding twice to the same card matters here, because what one
 * prop wrote must not linger when the next lacks it. The effect line is also tested alone through
 * the static effectText, without binding.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/UIProp.h"

namespace {

PropEntity book(const char* name, int level, int rate, int damage, int range) {
    PropEntity p;
    p.propName = name;
    p.propLevel = level;
    p.propType = 1;
    p.propAddRate = rate;
    p.propAddDamage = damage;
    p.propAddRange = range;
    return p;
}

// Leaves propType and the three bonus fields at PropEntity's defaults, which the card treats as a
// weapon without a bonus.
PropEntity weapon(const char* name, int level) {
    PropEntity p;
    p.propName = name;
    p.propLevel = level;
    return p;
}

// A prop card as the menu and the prop choice panel build it.
class UIPropTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::BuildScope build(world);
        card = world.CreateGameObject("propCard");
        name = world.CreateGameObject("txtName", card)->AddComponent<eng::Text>();
        info = world.CreateGameObject("txtInfo", card)->AddComponent<eng::Text>();
        icon = world.CreateGameObject("icon", card)->AddComponent<eng::Image>();
        eng::GameObject* stars = world.CreateGameObject("plStars", card);
        for (int i = 0; i < 5; ++i) world.CreateGameObject("star" + std::to_string(i), stars);
        binder = card->AddComponent<UIProp>();
        // Five entries per list make 0 to 4 the levels that have an icon and a colour. Each icon
        // is its own texture, so a sprite comparison tells both the list and the level.
        for (int i = 0; i < 5; ++i) {
            binder->weaponIconList.push_back(eng::Texture::create(4, 4));
            binder->bookIconList.push_back(eng::Texture::create(4, 4));
            binder->titleColorList.push_back(eng::Color::fromHex(GameConst::propColorList[size_t(i)]));
        }
    }

    std::vector<bool> starsShown() const {
        std::vector<bool> shown;
        for (int i = 0; i < 5; ++i) shown.push_back(card->Find("plStars/star" + std::to_string(i))->activeSelf());
        return shown;
    }

    eng::World world;
    eng::GameObject* card = nullptr;
    eng::Text* name = nullptr;
    eng::Text* info = nullptr;
    eng::Image* icon = nullptr;
    UIProp* binder = nullptr;
};

TEST_F(UIPropTest, ALevelTwoDamageBook) {
    binder->bindPropInfo(book("降魔真经", 2, 0, 1, 0));
    EXPECT_EQ(name->text(), "《降魔真经》");
    EXPECT_EQ(name->color, binder->titleColorList[2]);
    EXPECT_EQ(info->text(), "增加0.5伤害");
    EXPECT_EQ(icon->sprite, binder->bookIconList[2]);
    // Star i shows when i is at most the level, so level 2 lights stars 0, 1 and 2.
    EXPECT_EQ(starsShown(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(UIPropTest, AWeaponCardAfterABookSaysTheWeaponAddsNoBonus) {
    binder->bindPropInfo(book("疾风剑诀", 0, 1, 0, 0));
    EXPECT_EQ(info->text(), "增加0.01攻速");
    binder->bindPropInfo(weapon("倚天剑", 4));
    EXPECT_EQ(name->text(), "《倚天剑》");
    EXPECT_EQ(info->text(), "无属性加成");
    EXPECT_EQ(icon->sprite, binder->weaponIconList[4]);
}

TEST_F(UIPropTest, BindingAgainSwitchesTheStars) {
    binder->bindPropInfo(weapon("倚天剑", 4));
    EXPECT_EQ(starsShown(), (std::vector<bool>(5, true)));
    binder->bindPropInfo(book("千里眼诀", 0, 0, 0, 1));
    EXPECT_EQ(starsShown(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(UIPropTest, EffectTextsTakeTheFirstFlagThatIsSet) {
    struct Case {
        PropEntity prop;
        const char* text;
    };
    // Rate goes before damage and damage before range: "d" has all three flags at level 2 and
    // gives the rate line. A weapon or a level past 4 gives an empty string.
    const std::vector<Case> cases{
        {book("a", 3, 1, 0, 0), "增加0.08攻速"}, {book("b", 4, 0, 1, 0), "增加3伤害"},
        {book("c", 1, 0, 0, 1), "增加0.4射程"},  {book("d", 2, 1, 1, 1), "增加0.05攻速"},
        {book("e", 4, 0, 1, 1), "增加3伤害"},    {weapon("f", 2), ""},
        {book("g", 5, 1, 0, 0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UIProp::effectText(c.prop), c.text) << c.prop.propName;
}

TEST_F(UIPropTest, ALevelOutsideTheListsShowsTheNameAndNoCrash) {
    binder->bindPropInfo(book("降魔真经", 2, 0, 1, 0));
    binder->bindPropInfo(book("坏数据", 9, 0, 1, 0));
    EXPECT_EQ(name->text(), "《坏数据》");
    // Level 9 has no icon, so the one from the level 2 bind stays.
    EXPECT_EQ(icon->sprite, binder->bookIconList[2]);
    EXPECT_EQ(starsShown(), (std::vector<bool>(5, true)));
    // The stars are all lit from level 9, so a bind that cleared them would show here.
    binder->bindPropInfo(book("坏数据", -1, 0, 1, 0));
    EXPECT_EQ(starsShown(), (std::vector<bool>(5, true))) << "a negative level leaves the stars alone";
}

}  // namespace
