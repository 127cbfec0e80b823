// The leaderboard: twenty rows of the rank table with the player's best merit slotted in.
#include "MenuFixture.h"
#include "game/menu/MainUI.h"
#include "game/menu/RankManager.h"
#include "game/menu/RankScrollView.h"

namespace menu_test {
namespace {

// Compares the rank panel with a copy of the rank table taken in SetUp. A test writes the player's
// best merit into the key-value store, opens the panel with btnRank and reads the rows back. The
// merit has to be stored before opening, and the panel is closed between rounds so that the next
// opening builds its rows afresh. The player replaces the row of their place; the rows below keep
// their own entries and are not pushed down.
class Leaderboard : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        start("main");
        table = DataManager::Instance().rankList;
        // The tests index the table up to row 19. A fatal failure in SetUp also keeps the test
        // body from running.
        ASSERT_GE(table.size(), 20u);
    }
    void open() {
        click("btnRank");
        step();
    }
    RankScrollView& list() { return *component<RankScrollView>("Scroll View"); }
    std::string cell(size_t row, const char* name) {
        // at() throws for a row that is not there, but the child's name is not checked and must
        // exist in the row.
        eng::GameObject* o = list().rows().at(row)->Find(name);
        return o->GetComponent<eng::Text>()->text();
    }
    eng::Color tint(size_t row) { return list().rows().at(row)->Find("bg")->GetComponent<eng::Image>()->color; }
    std::vector<RankEntity> table;
};

TEST_F(Leaderboard, ThePlayerTakesThePlaceOfTheFirstRowTheyMatch) {
    struct Row {
        const char* what;
        int merit;       // stored best merit; -1: the fifth row's
        const char* rank;
        int place;       // 0: not on the list
    };
    const Row rows[] = {
        {"no merit", 0, "未上榜", 0},
        {"a tie with the fifth row", -1, "5", 5},
        {"above the first row", 1'000'000, "1", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The tie takes its merit from the table, so it holds whatever the fifth row scores: equal
        // merit is enough to take the place.
        const int merit = r.merit < 0 ? table[4].rankCount : r.merit;
        eng::KeyValueStore::shared().SetInt(PlayerStorage::PLAYER_PROP_COUNT, merit);
        // The title comes from the store and is not worked out from the merit: the row with
        // 1,000,000 still shows title 3.
        eng::KeyValueStore::shared().SetInt(PlayerStorage::PLAYER_MAX_TITLE, 3);
        open();
        EXPECT_EQ(text("txtMyZhanLi"), std::to_string(merit));
        EXPECT_EQ(text("txtMyRank"), r.place ? std::to_string(r.place) : std::string(r.rank));
        ASSERT_EQ(list().rows().size(), 20u);
        for (size_t i = 0; i < 20; ++i) {
            // Places count from 1 and rows from 0. Place 0 matches no row, so an unranked player
            // leaves the whole table as it was.
            const bool mine = int(i) + 1 == r.place;
            EXPECT_EQ(cell(i, "rank"), std::to_string(i + 1));
            EXPECT_EQ(cell(i, "txtName"), mine ? "我" : table[i].rankNickName) << "row " << i;
            EXPECT_EQ(cell(i, "txtZhanLi"), std::to_string(mine ? merit : table[i].rankCount));
        }
        // Place 0 must not get here: place - 1 would turn into a huge index.
        if (r.place) {
            const auto* title = list().rows()[size_t(r.place - 1)]->Find("title")->GetComponent<eng::Image>();
            EXPECT_EQ(title->sprite, MainUI::instance->titleList[3]);
        }
        click("rankFrame/btnClose");
        step();
    }
}

// The table is set to what the floors score (docs/balance.md): the median won first floor
// (28.5 merit over 40 seeds) falls just short of the twentieth row, the median won tenth floor
// (187) is third, and the best runs of the tenth floor reach the top.
TEST_F(Leaderboard, TheTableSpansWhatTheFloorsScore) {
    const int merits[20] = {220, 198, 178, 161, 145, 130, 117, 106, 95, 86, 77, 69, 63, 56, 51, 46, 41, 37, 33, 30};
    // The title each merit reaches: 练气 0, 筑基 at 10, 金丹 25, 元婴 47, 化神 77, 炼虚 117, 合体 172.
    const int titles[20] = {6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2};
    // A merit right on a bound takes the higher title: 117 gives 5 and 77 gives 4, while 46 is one
    // short of 47 and stays at 2.
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(table[i].rankCount, merits[i]) << "row " << i + 1;
        EXPECT_EQ(table[i].rankTitle, titles[i]) << "row " << i + 1;
    }
    struct Best {
        int merit;
        const char* rank;
    };
    // The place is the first row whose merit is not above the player's. 28 is under the last row's
    // 30, while 30 ties it; 36 passes 33 but not 37, so 19th; 187 lies between 198 and 178, so
    // third.
    const Best bests[] = {{28, "未上榜"}, {30, "20"}, {36, "19"}, {187, "3"}, {233, "1"}};
    for (const Best& b : bests) {
        SCOPED_TRACE(b.merit);
        eng::KeyValueStore::shared().SetInt(PlayerStorage::PLAYER_PROP_COUNT, b.merit);
        open();
        EXPECT_EQ(text("txtMyRank"), b.rank);
        click("rankFrame/btnClose");
        step();
    }
}

TEST_F(Leaderboard, PodiumTintsComeBeforeThePlayersRed) {
    // The rank is looked at before the name, so the player in first place gets the podium colour.
    // The name must match whole: "我们" only begins with "我" and stays white.
    EXPECT_EQ(RankScrollView::rowTint(1, "我"), eng::Color(1, 1, 0.4f, 1));
    EXPECT_EQ(RankScrollView::rowTint(2, "某人"), eng::Color(0.4f, 1, 1, 1));
    EXPECT_EQ(RankScrollView::rowTint(3, "某人"), eng::Color(1, 0.7f, 0.4f, 1));
    EXPECT_EQ(RankScrollView::rowTint(7, "我"), eng::Color(1, 0, 0.2f, 1));
    EXPECT_EQ(RankScrollView::rowTint(7, "我们"), eng::Color(1, 1, 1, 1));

    // 86 + 1 is 87, enough for the tenth row but short of the ninth row's 95.
    eng::KeyValueStore::shared().SetInt(PlayerStorage::PLAYER_PROP_COUNT, table[9].rankCount + 1);
    open();
    EXPECT_EQ(tint(0), eng::Color(1, 1, 0.4f, 1));
    EXPECT_EQ(tint(9), eng::Color(1, 0, 0.2f, 1)) << "the player is tenth";
    EXPECT_EQ(tint(10), eng::Color(1, 1, 1, 1));
}

TEST_F(Leaderboard, ClosingClearsTheRowsAndReopeningWithoutClosingRebindsThem) {
    open();
    const std::vector<eng::GameObject*> first = list().rows();
    ASSERT_EQ(first.size(), 20u);
    // Weak pointers, because the raw ones in first dangle once the rows are destroyed and new rows
    // could reuse their addresses.
    std::vector<std::weak_ptr<eng::GameObject>> firstAlive;
    for (eng::GameObject* row : first) firstAlive.push_back(row->weak());
    // Binds a second time with the panel still open; the same pointers afterwards show that the
    // rows were reused, not rebuilt.
    list().gameObject()->GetComponentInParent<RankManager>()->dataBind();
    EXPECT_EQ(list().rows(), first) << "bound again in place";

    click("rankFrame/btnClose");
    step();
    EXPECT_FALSE(active("panelRank"));
    EXPECT_TRUE(list().rows().empty());
    open();
    EXPECT_EQ(list().rows().size(), 20u);
    for (const auto& row : firstAlive) EXPECT_TRUE(row.expired()) << "the rows of the first opening are gone";
}

}  // namespace
}  // namespace menu_test
