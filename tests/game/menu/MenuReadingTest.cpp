// What the menu says stays readable and in its place: held props' names on one line, the
// hint only for an empty hand, no hole in the chest row, the leaderboard's titles named.
#include <set>

#include "MenuFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/content/MenuModels.h"
#include "game/menu/MainUI.h"
#include "game/menu/PanelOpenBaoxiang.h"
#include "game/menu/RankScrollView.h"

namespace menu_test {
namespace {

// Measures the menu's widgets as rectangles in design pixels and compares its texts with the data
// tables. SetUp loads the main scene and keeps its MainUI in ui, through which hold() changes the
// hand and redraws the menu. Most checks then ask whether one rectangle lies inside another or
// keeps clear of it. For the lanterns, which are meshes and not widgets, designRectOf projects
// their vertices into the same design space so that the two can be compared.
class MenuReading : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        start("main");
        ui = MainUI::instance;
        ASSERT_NE(ui, nullptr);
    }
    eng::Rect rectOf(eng::GameObject* o) const { return o->GetComponent<eng::UIRect>()->worldRect(); }
    eng::Rect rectOf(std::string_view path) const {
        eng::GameObject* o = find(path);
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function. A
        // missing object is reported and an empty rectangle lets the test go on.
        EXPECT_NE(o, nullptr) << path;
        return o ? rectOf(o) : eng::Rect{};
    }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        const eng::Rect i = a.intersect(b);
        // Rectangles that only share an edge do not overlap: one ending at x 100 and one starting
        // there meet in a width of 0.
        return i.width > 0 && i.height > 0;
    }
    // The part of r within outer must be all of r, so touching the edge from inside still counts
    // as inside.
    static bool inside(const eng::Rect& outer, const eng::Rect& r) { return outer.intersect(r) == r; }
    // Every character of the game's names is a full-width one: as wide as the font is high.
    static int characters(const std::string& utf8) {
        int n = 0;
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one for each
        // character. A Chinese character takes three bytes, of which only the first counts, so
        // "合体" gives 2 from 6 bytes.
        for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
        return n;
    }
    void hold(size_t count) {
        // The hand becomes the first count rows of the prop table, so count must not exceed the
        // table's size; 0 empties the hand.
        ui->passPropEntity.assign(DataManager::Instance().propList.begin(),
                                  DataManager::Instance().propList.begin() + long(count));
        // Redraws the menu from the new hand at once, which is why callers check it without
        // running a frame.
        ui->setMainUIInfo();
    }
    MainUI* ui = nullptr;
};

TEST_F(MenuReading, EveryPropsNameFitsOnItsSlotsTitleLine) {
    const auto* title = component<eng::Text>("bgMyProp0/txtPropTitle");
    ASSERT_NE(title, nullptr);
    // Only slot 0's title is measured for width and font size, and it stands for the other slots.
    const float width = rectOf("bgMyProp0/txtPropTitle").width;
    size_t longest = 0;
    for (const PropEntity& p : DataManager::Instance().propList) {
        const std::string shown = "《" + p.propName + "》";
        // Width needed is characters times font size: at size 36, seven characters would take 252
        // pixels.
        EXPECT_LE(float(characters(shown) * title->fontSize), width) << shown;
        longest = std::max(longest, size_t(characters(shown)));
    }
    // Five characters and the two brackets. A longer name added to the table changes this count
    // even if it still fits.
    EXPECT_EQ(longest, 7u) << "金刚伏魔经 and its like in their brackets";
    for (int i = 0; i < MainUI::maxProps; ++i) {
        const std::string slot = "bgMyProp" + std::to_string(i);
        const eng::Rect face = rectOf(slot);
        for (const char* part : {"/txtPropTitle", "/txtPropInfo", "/iconProp"})
            EXPECT_TRUE(inside(face, rectOf(slot + part))) << slot << part;
        EXPECT_FALSE(overlap(rectOf(slot + "/iconProp"), rectOf(slot + "/txtPropTitle"))) << slot;
        EXPECT_FALSE(overlap(rectOf(slot + "/txtPropTitle"), rectOf(slot + "/txtPropInfo"))) << slot;
    }
    // The outer slots bound the row, so these two checks keep it within the 1080 pixels of the
    // design width.
    EXPECT_GE(rectOf("bgMyProp0").x, 0);
    EXPECT_LE(rectOf("bgMyProp2").xMax(), 1080);
}

TEST_F(MenuReading, TheHintToOpenTheChestIsForAnEmptyHandOnly) {
    EXPECT_TRUE(active("MainUI/txtHint"));
    EXPECT_EQ(text("MainUI/txtHint"), "先打开宝箱获得宝物，再去降妖除魔");
    hold(1);
    EXPECT_FALSE(active("MainUI/txtHint"));
    hold(0);
    EXPECT_TRUE(active("MainUI/txtHint"));
}

TEST_F(MenuReading, AFullHandPutsTheThreeCardChestInTheMiddleOfItsRow) {
    // The chest's place with an empty hand, kept to compare with after the hand has been full.
    const float home = rectOf("MainUI/btnBaoXiang").center().x;
    EXPECT_GT(home, 540 + 100) << "beside the chest button";
    hold(3);
    EXPECT_FALSE(active("MainUI/btnOpen"));
    // 540 is the middle of the 1080-wide design. With the chest button gone, the remaining one
    // takes the centre.
    EXPECT_FLOAT_EQ(rectOf("MainUI/btnBaoXiang").center().x, 540);
    hold(2);
    EXPECT_TRUE(active("MainUI/btnOpen"));
    // Going back to two props must restore the first place exactly, so the move cannot add up over
    // repeated changes.
    EXPECT_FLOAT_EQ(rectOf("MainUI/btnBaoXiang").center().x, home);
    EXPECT_FALSE(overlap(rectOf("MainUI/btnOpen"), rectOf("MainUI/btnBaoXiang")));
}

TEST_F(MenuReading, EveryLeaderboardRowNamesItsTitleBesideTheBadge) {
    click("btnRank");
    step();
    auto* list = component<RankScrollView>("Scroll View");
    ASSERT_NE(list, nullptr);
    const std::vector<eng::GameObject*> rows = list->rows();
    ASSERT_EQ(rows.size(), 20u);
    const auto& titles = DataManager::Instance().titleList;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row i shows cacheDatas[i], so the list's order and the data's order have to stay the
        // same.
        const RankEntity& entry = list->cacheDatas[i];
        eng::GameObject* name = rows[i]->Find("txtTitle");
        ASSERT_NE(name, nullptr);
        auto* label = name->GetComponent<eng::Text>();
        // at() throws when an entry's title number lies outside the table, where [] would read
        // past its end.
        EXPECT_EQ(label->text(), titles.at(size_t(entry.rankTitle)).titleName) << "row " << i;
        EXPECT_GE(label->fontSize, 36);
        for (const char* other : {"title", "rank", "txtName", "txtZhanLi"})
            EXPECT_FALSE(overlap(rectOf(name), rectOf(rows[i]->Find(other)))) << other;
        EXPECT_GE(rectOf(rows[i]->Find("title")).height, 100) << "the badge itself as large as the row allows";
    }
    // The top row's 220 merit has reached 合体 (at 172), not yet 大乘 (at 242).
    EXPECT_EQ(rows[0]->Find("txtTitle")->GetComponent<eng::Text>()->text(), "合体");
}

TEST_F(MenuReading, TheThreeCardChestsStarsAreCentredOnEachCard) {
    click("btnBaoXiang");
    step();
    auto* panel = component<PanelOpenBaoxiang>("PanelOpenBaoxiang");
    ASSERT_NE(panel, nullptr);
    // Waits for the fade, the delay and the reveal in turn, plus a tenth of a second, so that the
    // cards are measured after the reveal.
    run(PanelOpenBaoxiang::fadeSeconds + panel->showPropsDelay + PanelOpenBaoxiang::revealSeconds + 0.1f);
    ASSERT_TRUE(active("plProps"));
    for (int i = 0; i < 3; ++i) {
        const std::string card = "props/prop" + std::to_string(i);
        // Start values far beyond the layout, so the first star shown replaces both.
        float left = 1e9f, right = -1e9f;
        int shown = 0;
        for (eng::GameObject* s : find(card + "/plStars")->transform().children()) {
            // Hidden or destroyed stars would widen the span and shift its middle.
            if (!s->activeSelf() || s->isDestroyed()) continue;
            left = std::min(left, rectOf(s).x);
            right = std::max(right, rectOf(s).xMax());
            ++shown;
        }
        // Levels count from zero, so a prop of level 0 shows one star and one of level 2 shows
        // three.
        EXPECT_EQ(shown, panel->dataPropEntity[size_t(i)].propLevel + 1) << card;
        // The middle of the span is compared with the card's middle: stars from 100 to 220 are
        // centred on 160.
        EXPECT_NEAR(0.5f * (left + right), rectOf(card).center().x, 0.5f) << card << " with " << shown << " stars";
    }
}

TEST_F(MenuReading, TheFloorSelectNamesTheBossOnItsCardNotOverTheModel) {
    // Calls the handler directly, because the hand is empty here and btnStart is not active to be
    // clicked.
    ui->btnStartClick();
    step();
    ASSERT_TRUE(active("PanelLevel"));
    const eng::Rect card = rectOf("infoPanel");
    const eng::Rect name = rectOf("infoPanel/txtBossName");
    EXPECT_TRUE(inside(card, name));
    for (const char* other : {"infoPanel/txtInfo", "infoPanel/xiangfuBg", "infoPanel/txtXiangFu"})
        EXPECT_FALSE(overlap(name, rectOf(other))) << other;
    EXPECT_FALSE(overlap(name, rectOf("PanelLevel/top"))) << "no longer above the stage";
    // With a fresh save the panel opens on the first floor, whose boss is the table's first row.
    EXPECT_EQ(text("infoPanel/txtBossName"), DataManager::Instance().levelsList[0].levelBossName);
}

TEST_F(MenuReading, EverySideButtonsCaptionStandsOnADarkPlate) {
    for (const char* name : {"btnSetting", "btnRank", "btnShare", "btnMoreGame", "btnQiFu", "btnDesktop", "btnQianDao",
                             "btnCadpa"}) {
        eng::GameObject* button = find(std::string("MainUI/") + name);
        ASSERT_NE(button, nullptr) << name;
        const auto& parts = button->transform().children();
        // -1 marks a part not found. The two ASSERT_GE checks below must come before the casts to
        // size_t, which would turn it into a huge index.
        int plate = -1, caption = -1;
        for (size_t i = 0; i < parts.size(); ++i) {
            // Children are drawn in list order, so the indexes tell which part lies on top. The
            // first plate and the last caption are taken.
            if (parts[i]->name() == "TextPlate" && plate < 0) plate = int(i);
            if (parts[i]->name() == "Text") caption = int(i);
        }
        ASSERT_GE(plate, 0) << name;
        ASSERT_GE(caption, 0) << name;
        EXPECT_LT(plate, caption) << name << ": drawn under its caption";
        const std::string words = button->transform().children()[size_t(caption)]->GetComponent<eng::Text>()->text();
        const eng::Rect back = rectOf(parts[size_t(plate)]), label = rectOf(parts[size_t(caption)]);
        // Allows 36 pixels for each character, so a four-character caption needs a plate at least
        // 144 wide.
        EXPECT_GE(back.width, 36.0f * float(characters(words))) << name << " \"" << words << "\"";
        EXPECT_NEAR(back.center().x, label.center().x, 0.5f) << name;
        EXPECT_NEAR(back.center().y, label.center().y, 0.5f) << name;
        EXPECT_GE(parts[size_t(plate)]->GetComponent<eng::Image>()->color.a, 0.99f) << name;
    }
}

TEST_F(MenuReading, EveryFloorsLastBossHasAModelNoOtherFloorEndsWithAndNoFloorRepeatsOne) {
    // Kept across the floors, while models below starts empty on each one: a boss model may return
    // on another floor, but not as its last boss.
    std::set<int> lastModels;
    for (int floor = 0; floor < 10; ++floor) {
        const std::vector<LevelEntity> bosses = DataManager::Instance().getLevelData(floor);
        ASSERT_FALSE(bosses.empty()) << floor;
        std::set<int> models;
        for (const LevelEntity& b : bosses)
            EXPECT_TRUE(models.insert(b.bossModel).second) << "floor " << floor + 1 << ": " << b.bossName << " repeats a model";
        // The last row is the boss that ends the floor; the check for an empty list above makes
        // back() valid.
        const LevelEntity& last = bosses.back();
        EXPECT_TRUE(lastModels.insert(last.bossModel).second) << "floor " << floor + 1 << ": " << last.bossName;
        // The floor select shows the same boss the floor ends with.
        EXPECT_EQ(MenuModels::stageModel(floor), last.bossModel) << "floor " << floor + 1;
        EXPECT_EQ(MenuModels::stageLevel(floor), last.bossLevel) << "floor " << floor + 1;
    }
}

// The screen rectangle, in design pixels, of every mesh under root seen by the main camera.
eng::Rect designRectOf(eng::World& world, eng::GameObject* root) {
    const eng::Camera& camera = *eng::Camera::main(world);
    const eng::Vec2 screen = world.input().screenSize();
    const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(screen);
    // The corners start inside out so that the first vertex sets both. A root without meshes keeps
    // x at 1e9, which the caller's test against the design width drops.
    eng::Vec2 lo(1e9f), hi(-1e9f);
    for (eng::MeshRenderer* m : root->GetComponentsInChildren<eng::MeshRenderer>(false)) {
        const eng::Mat4 toWorld = m->transform().localToWorldMatrix();
        for (const eng::Vec3& p : m->mesh->positions) {
            // Each vertex goes from mesh to world to screen to design pixels. The result is the
            // upright box around them, which can be larger than the visible shape but not smaller.
            const eng::Vec3 s = camera.WorldToScreenPoint(eng::Vec3(toWorld * eng::Vec4(p, 1.0f)), screen);
            const eng::Vec2 d = layout.toDesign(eng::Vec2(s.x, s.y));
            lo = glm::min(lo, d);
            hi = glm::max(hi, d);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// In a landscape window the menu stands between pillarbox bars, small: there the left
// column's captions (and the divination's reward line) keep clear of the shrine's lanterns.
// A portrait phone keeps the column where it always was.
TEST_F(MenuReading, InALandscapeWindowTheLeftColumnsCaptionsKeepClearOfTheLanterns) {
    const char* column[] = {"btnQiFu", "btnDesktop", "btnQianDao", "btnCadpa"};
    std::vector<eng::Vec3> portrait;
    // Taken before any screen size is set, so the fixture's starting size has to give the portrait
    // layout.
    for (const char* name : column) portrait.push_back(find(std::string("MainUI/") + name)->transform().localPosition());
    // The landscape sizes come first, so the portrait ones also show that a moved column returns
    // to its place.
    for (const eng::Vec2& screen : {eng::Vec2(1920, 1080), eng::Vec2(960, 540), eng::Vec2(540, 960), eng::Vec2(1080, 1920)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        world->input().setScreenSize(screen);
        // The layout follows a new screen size only when a frame runs, and the rectangles are read
        // after it.
        step();
        const bool landscape = screen.x > screen.y;
        std::vector<eng::Rect> lanterns;
        for (eng::GameObject* l : matching("Shrine/lantern")) {
            const eng::Rect r = designRectOf(*world, l);
            // Keeps the lanterns that reach into the design's width; one wholly within a side bar
            // cannot touch a caption.
            if (r.x < eng::CanvasLayout::kDesignWidth && r.x + r.width > 0) lanterns.push_back(r);
        }
        if (landscape) {
            ASSERT_GE(lanterns.size(), 2u) << "the lanterns at the shrine's sides are in the picture";
        }
        for (size_t i = 0; i < std::size(column); ++i) {
            eng::GameObject* button = find(std::string("MainUI/") + column[i]);
            if (!landscape) {
                EXPECT_EQ(button->transform().localPosition(), portrait[i]) << column[i] << " keeps its portrait place";
                continue;
            }
            for (eng::GameObject* part : button->transform().children()) {
                // Only plates and texts have to clear the lanterns; an icon may stand in front of
                // one.
                if (part->name() != "TextPlate" && part->name() != "Text" && part->name() != "txtDivineCount") continue;
                for (const eng::Rect& lantern : lanterns)
                    EXPECT_FALSE(overlap(rectOf(part), lantern)) << column[i] << "/" << part->name() << " at " << rectOf(part).y;
            }
        }
        if (!landscape) continue;
        // Moved, the buttons still leave each other, the held props and the screen's edge alone.
        auto seen = [&](const char* name) {
            std::vector<eng::Rect> parts;
            // Icon and plate stand for what is seen of a button, since its own rectangle may
            // differ from them.
            for (eng::GameObject* part : find(std::string("MainUI/") + name)->transform().children())
                if (part->name() == "Icon" || part->name() == "TextPlate") parts.push_back(rectOf(part));
            return parts;
        };
        const eng::Rect screenRect{0, 0, eng::CanvasLayout::kDesignWidth, eng::CanvasLayout::kMinDesignHeight};
        for (size_t i = 0; i < std::size(column); ++i)
            for (const eng::Rect& a : seen(column[i])) {
                EXPECT_TRUE(inside(screenRect, a)) << column[i];
                EXPECT_FALSE(overlap(a, rectOf("MainUI/myProps"))) << column[i];
                // Starting at i + 1 compares each pair of buttons once, six pairs for the four.
                for (size_t j = i + 1; j < std::size(column); ++j)
                    for (const eng::Rect& b : seen(column[j])) EXPECT_FALSE(overlap(a, b)) << column[i] << " and " << column[j];
            }
    }
}

}  // namespace
}  // namespace menu_test
