#pragma once
#include <vector>

#include "engine/core/World.h"

// The menu scene's 3D pieces.
class MenuModels {
public:
    // The treasure chest (MainUI / PanelOpenBaoxiang "animtor"): "baoxiang" with its Animator
    // on the root. "idle" sits closed and glints; "BoxOpen" shakes, throws the lid back and
    // lets out a burst of light and coins, then holds open ("open"). About 1.4 units wide,
    // standing on its origin, its lock facing -z.
    static eng::Prefab chest();

    // The lot tube group "chouqian" of the divination stage: the tube "pr_qiantong" and five
    // sticks "qian0".."qian4" standing in it at height 1, each with a word plate
    // "pr_qian_word" near its top. The plate faces +z, away from the camera, until the stick
    // turns round; its "_MainTex" is a blank lot until PanelDivine puts the drawn lot's word
    // texture on it. Tube 1.6 units tall, like the stage expects.
    static eng::Prefab lotTube();

    // The boss shown on the level-select stage for floor 0..9: the floor's last boss, on a
    // glowing ring in its colour. Child 0 is the monster model with the Animator that has
    // "main"; the root stands at (0, 0.45, 0) on the stage, about three units tall.
    static eng::Prefab levelBoss(int floor);
    // The most a stage boss reaches above the stage it stands on, to the tip of a horn or
    // feeler: higher, it pokes into the floor's title; a taller model is shrunk to it.
    static constexpr float kStageHeadroom = 3.1f;
    // The monster model (0..20) and boss level (0..5) of floor 0..9's stage boss.
    static int stageModel(int floor);
    static int stageLevel(int floor);
    // The same for an explicit monster model (0..20) and boss level (0..5).
    static eng::Prefab levelBoss(int model, int bossLevel);
    // All ten floors, for PanelLevel.levelsEnemyList.
    static std::vector<eng::Prefab> levelsEnemyList();
};
