#pragma once

namespace eng {
class World;
}

// The battle scene, built in code: the lane, the spawner with its block, boss, model and
// effect templates, the player with its first gun, the camera, the object pool, the sound
// channels and the HUD with its prop choice, defeat and victory panels.
//
// Start order matters and follows creation order: the camera's manager starts before the
// controller (the run begins in BOSS, then the controller sets BEGIN), then the spawner, then
// the player and the HUD.
inline constexpr const char* kGameSceneName = "GameScene";

void buildGameScene(eng::World& world);
// Registers buildGameScene under kGameSceneName.
void registerGameScene(eng::World& world);

// The scene's tuning values, chosen by playing (see GameScene.cpp).
struct GameSceneTuning {
    float bulletSpeed;   // units per second
    float intervalTime;  // seconds between two blocks of a round
    float minX, maxX;    // lane bounds of the player and of new blocks
};
const GameSceneTuning& gameSceneTuning();

// The three panels the HUD opens, by object name; their widgets and components come from
// BattlePanels.
inline constexpr const char* kPropChoicePanelName = "PanelPropList";
inline constexpr const char* kDefeatPanelName = "panelGameOver";
inline constexpr const char* kVictoryPanelName = "panelWin";
