#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace eng {
class GameObject;
class Text;
class Texture;
}  // namespace eng

// The floor select: one floor at a time with its boss on the stage, its name, description and
// number, the best count of its bosses beaten, and whether it is won, next or still locked.
// Floors are fought in order; locked ones can be browsed but not started.
class PanelLevel : public eng::Behaviour {
public:
    // --- set by the scene ---
    std::vector<eng::Prefab> levelsEnemyList;  // boss models by floor 0..9
    eng::GameObject* cjLevel = nullptr;        // the stage the model stands on
    eng::Text* txtBossName = nullptr;
    eng::Text* txtCengShu = nullptr;
    eng::Text* txtInfo = nullptr;
    eng::GameObject* btnPrev = nullptr;
    eng::GameObject* btnNext = nullptr;
    eng::GameObject* btnStart = nullptr;                    // with its label in the child "Text"
    std::vector<std::shared_ptr<eng::Texture>> xfList;  // 0 a won floor, 1 the next or a locked one

    // --- run time ---
    int curLevel = -1;
    int levelIndex = 0;
    eng::GameObject* objEnemy = nullptr;

    void OnEnable() override;

    void btnPrevClick();
    void btnNextClick();
    void btnStartClick();
    void btnBackClick();

    void setInfo();
    void setLevelState();

private:
    void removeModel();
};
