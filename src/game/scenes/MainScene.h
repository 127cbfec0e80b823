#pragma once

namespace eng {
class World;
}

// The menu scene "main", built in code: the 3D stages the menu camera moves between (the
// shrine of the main menu, the boss stage of the level select, the lot tube of the
// divination), the host bridge, the sound channels, and the canvas with the main menu, its
// chest overlay and every screen it opens.
inline constexpr const char* kMainSceneName = "main";

void buildMainScene(eng::World& world);
void registerMainScene(eng::World& world);
