/*
 * Fills a scrolling list with leaderboard entries. SetReportCardData keeps a copy of the entries,
 * makes row objects only when none are left, and has SetItemInfo write each entry into its row by
 * child name. ClearData destroys the rows, which lets a later binding make as many as its own list
 * needs.
 */
#include "game/menu/RankScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataManager.h"
#include "game/menu/MainUI.h"

// The place is looked at before the name, so a player in second place gets the second tint, not
// the player's own.
eng::Color RankScrollView::rowTint(int ranking, const std::string& nickName) {
    switch (ranking) {
        case 1: return {1, 1, 0.4f, 1};
        case 2: return {0.4f, 1, 1, 1};
        case 3: return {1, 0.7f, 0.4f, 1};
        default: return nickName == "我" ? eng::Color(1, 0, 0.2f, 1) : eng::Color(1, 1, 1, 1);
    }
}

// Rows already marked destroyed are skipped, so binding again right after ClearData makes new rows
// instead of writing to ones that are going.
std::vector<eng::GameObject*> RankScrollView::rows() const {
    std::vector<eng::GameObject*> out;
    if (!Content) return out;
    for (eng::GameObject* c : Content->transform().children())
        if (!c->isDestroyed()) out.push_back(c);
    return out;
}

void RankScrollView::SetReportCardData(const std::vector<RankEntity>& list) {
    cacheDatas = list;
    if (!Content) return;
    std::vector<eng::GameObject*> existing = rows();
    if (existing.empty() && cellPrefab) {
        for (size_t i = 0; i < cacheDatas.size(); ++i) existing.push_back(world().Instantiate(cellPrefab, Content));
    }
    // Stops at the shorter of entries and rows, as rows kept from an earlier binding may differ in
    // number from this list.
    for (size_t i = 0; i < cacheDatas.size() && i < existing.size(); ++i)
        SetItemInfo(cacheDatas[i], int(i) + 1, existing[i]);
    if (scrollbar) scrollbar->setValue(1);
}

void RankScrollView::SetItemInfo(const RankEntity& itemData, int ranking, eng::GameObject* row) {
    auto setText = [row](const char* name, const std::string& value) {
        if (eng::GameObject* o = row->Find(name))
            if (auto* t = o->GetComponent<eng::Text>()) t->setText(value);
    };
    setText("rank", std::to_string(ranking));
    setText("txtName", itemData.rankNickName);
    setText("txtZhanLi", std::to_string(itemData.rankCount));
    // One title number picks both the picture here and the name below, each checked against its
    // own list; outside it the row keeps what it showed.
    if (eng::GameObject* o = row->Find("title"))
        if (auto* image = o->GetComponent<eng::Image>(); image && MainUI::instance) {
            const auto& titles = MainUI::instance->titleList;
            if (itemData.rankTitle >= 0 && size_t(itemData.rankTitle) < titles.size())
                image->sprite = titles[size_t(itemData.rankTitle)];
        }
    const auto& titleRows = DataManager::Instance().titleList;
    if (itemData.rankTitle >= 0 && size_t(itemData.rankTitle) < titleRows.size())
        setText("txtTitle", titleRows[size_t(itemData.rankTitle)].titleName);
    if (eng::GameObject* o = row->Find("bg"))
        if (auto* image = o->GetComponent<eng::Image>()) image->color = rowTint(ranking, itemData.rankNickName);
}

void RankScrollView::ClearData() {
    std::vector<eng::GameObject*> existing = rows();
    if (existing.empty()) return;
    cacheDatas.clear();
    for (eng::GameObject* row : existing) eng::Destroy(row);
}

void RankScrollView::SetSortord() {
    // The copy keeps the argument apart from cacheDatas, which the call assigns to.
    if (!cacheDatas.empty()) SetReportCardData(std::vector<RankEntity>(cacheDatas));
}
