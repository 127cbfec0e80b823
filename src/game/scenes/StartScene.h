#pragma once

namespace eng {
class World;
}

// The start scene: the loading screen with its rotating tips, and the delayed loader that
// moves on to the menu scene four seconds after the scene begins.
inline constexpr const char* kStartSceneName = "start";

void buildStartScene(eng::World& world);
void registerStartScene(eng::World& world);
