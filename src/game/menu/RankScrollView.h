#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/foundation/RankEntity.h"

namespace eng {
class GameObject;
class Scrollbar;
}  // namespace eng

// The scrolling list of the leaderboard: one row object per entry, made from the row template
// on the first binding and bound again in place while they exist.
class RankScrollView : public eng::Behaviour {
public:
    eng::Scrollbar* scrollbar = nullptr;
    eng::GameObject* Content = nullptr;
    eng::Prefab cellPrefab;  // "rank", "txtName", "txtZhanLi" (texts), "title", "bg" (images)
    std::vector<RankEntity> cacheDatas;

    void SetReportCardData(const std::vector<RankEntity>& list);
    void SetItemInfo(const RankEntity& itemData, int ranking, eng::GameObject* row);
    void ClearData();
    void SetSortord();

    // The tint of a row's background: gold, cyan, bronze for the podium, red for the player.
    static eng::Color rowTint(int ranking, const std::string& nickName);
    // Row objects under Content that are not on their way out.
    std::vector<eng::GameObject*> rows() const;
};
