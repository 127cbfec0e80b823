#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

// The game's three scenes by name: the start scene, the menu "main" and the battle
// "GameScene" (with the divination's blessing timers and the screen recording button in its
// HUD). The app registers these; the start scene is where a run begins.
std::vector<std::pair<std::string, eng::World::SceneBuilder>> gameSceneCatalog();
void registerGameScenes(eng::World& world);

// The battle scene with the menu side's panels added to its HUD.
void buildBattleScene(eng::World& world);
