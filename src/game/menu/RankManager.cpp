/*
 * Builds the leaderboard shown to the player. Enabling the panel finds the list view first and
 * then binds: the player's stored merit becomes a row, slotPlayer places it among the table's
 * rows, and the result goes to the scroll view and the rank label. Closing empties the view, so
 * the next opening makes its rows afresh.
 */
#include "game/menu/RankManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/PlayerStorage.h"
#include "game/menu/MenuKit.h"
#include "game/menu/RankScrollView.h"

void RankManager::OnEnable() {
    ReportCardWindow = MenuKit::descendant(gameObject(), "ReportCardWindow");
    if (ReportCardWindow)
        if (eng::GameObject* view = ReportCardWindow->Find("Scroll View")) scrollView = view->GetComponent<RankScrollView>();
    dataBind();
}

// Expects the table sorted from the highest count down. The player's row takes over the position
// of the first row whose count it reaches: counts 50, 30, 10 with a player at 30 give 50, the
// player, 10 and place 2. A player below all the rows looked at, or an empty table, gives place 0.
std::vector<RankEntity> RankManager::slotPlayer(const std::vector<RankEntity>& table, const RankEntity& player,
                                                int& place) {
    std::vector<RankEntity> list;
    place = 0;
    for (size_t i = 0; i < size_t(shownRows) && i < table.size(); ++i) {
        if (place == 0 && table[i].rankCount <= player.rankCount) {
            list.push_back(player);
            place = int(i) + 1;
        } else {
            list.push_back(table[i]);
        }
    }
    return list;
}

void RankManager::dataBind() {
    PlayerStorage& storage = PlayerStorage::Instance();
    const int merit = storage.getGongDe();
    if (txtMyZhanLi) txtMyZhanLi->setText(std::to_string(merit));
    RankEntity me;
    me.rankId = 21;
    me.rankAvator = 0;
    me.rankCount = merit;
    me.rankTitle = storage.getTitle();
    me.rankNickName = "我";
    int place = 0;
    const std::vector<RankEntity> list = slotPlayer(DataManager::Instance().rankList, me, place);
    if (txtMyRank) txtMyRank->setText(place > 0 ? std::to_string(place) : std::string("未上榜"));
    ShowReportCardWindow(list);
}

void RankManager::ShowReportCardWindow(const std::vector<RankEntity>& list) {
    cacheDatas = list;
    if (scrollView) scrollView->SetReportCardData(cacheDatas);
    if (ReportCardWindow) ReportCardWindow->SetActive(true);
}

void RankManager::btnCloseClick() {
    gameObject()->SetActive(false);
    if (scrollView) scrollView->ClearData();
}
