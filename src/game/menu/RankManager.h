#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/foundation/RankEntity.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class RankScrollView;

// The leaderboard: twenty players by merit, the first twenty rows of the rank table with the
// player's own best merit slotted in (a tie goes to the player), and the player's place.
class RankManager : public eng::Behaviour {
public:
    static constexpr int shownRows = 20;

    RankScrollView* scrollView = nullptr;
    eng::GameObject* ReportCardWindow = nullptr;
    eng::Text* txtMyRank = nullptr;    // set by the scene
    eng::Text* txtMyZhanLi = nullptr;  // set by the scene
    std::vector<RankEntity> cacheDatas;

    void OnEnable() override;
    void dataBind();
    void ShowReportCardWindow(const std::vector<RankEntity>& list);
    void btnCloseClick();

    // The table's first twenty rows with the player's row in its place; place is the player's
    // 1-based position, or 0 when the row did not make the list.
    static std::vector<RankEntity> slotPlayer(const std::vector<RankEntity>& table, const RankEntity& player,
                                              int& place);
};
