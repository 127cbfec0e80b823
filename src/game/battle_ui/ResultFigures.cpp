/*
 * Writes the battle's merit, the share of players it beats and the best stored title onto a result
 * panel, finding the widgets by name and skipping those that are absent.
 */
#include "game/battle_ui/ResultFigures.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/GameController.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/PlayerStorage.h"

namespace ResultFigures {

// The cast to double keeps the fraction: 230 merit gives 50.00, where integer division would give
// 0. At 460 the share reaches 100 and is cut to 99.99.
std::string chaoGuoText(int titleExp) {
    // 460 merit counts as beating everyone; the share stops short of 100 % on purpose.
    const double p = std::min(double(titleExp) / 460.0 * 100.0, 99.99);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", p);
    return std::string("超过") + digits + "%的玩家";
}

void fill(eng::GameObject* panel) {
    if (!panel) return;
    const GameController* gc = GameController::instance();
    // Without a controller the panel shows a merit of 0 and a share of 0.00.
    const int merit = gc ? gc->mTitleExp : 0;
    if (eng::GameObject* o = panel->Find("txtZhanLi"))
        if (auto* t = o->GetComponent<eng::Text>()) t->setText(std::to_string(merit));
    if (eng::GameObject* o = panel->Find("txtChaoGuo"))
        if (auto* t = o->GetComponent<eng::Text>()) t->setText(chaoGuoText(merit));
    if (eng::GameObject* o = panel->Find("title")) {
        auto* picture = o->GetComponent<eng::Image>();
        const UIGame* hud = UIGame::instance();
        const int best = PlayerStorage::Instance().getTitle();
        // The stored title is an index into the HUD's pictures; without a HUD or a matching entry
        // the panel keeps its present picture.
        if (picture && hud && best >= 0 && best < int(hud->titleList.size())) picture->sprite = hud->titleList[size_t(best)];
    }
}

}  // namespace ResultFigures
