#pragma once
// The pieces buildMainScene puts together, one file each: the 3D stages, the pictures, the
// sounds and the screens.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace eng {
class Animator;
class GameObject;
class Texture;
}  // namespace eng

namespace MainSceneParts {

// --- 3D (MainScene3D.cpp) ---
struct Stages {
    eng::GameObject* camera = nullptr;
    eng::GameObject* cjLevel = nullptr;   // the boss stage of the level select
    eng::GameObject* cjDivine = nullptr;  // the divination stage
};
Stages buildStages(eng::World& w);

// --- pictures (MainScenePictures.cpp) ---
std::vector<eng::Color> levelColors();
std::shared_ptr<eng::Texture> advertIcon();
// The game's name plaque "功德" over the main menu.
std::shared_ptr<eng::Texture> titleLogo();

// --- screens (MainSceneScreens.cpp, MainSceneMenu.cpp) ---
// A chest drawn in the UI, lid and all, with an Animator whose state "BoxOpen" opens it.
eng::Animator* buildUiChest(eng::World& w, eng::GameObject* parent, eng::Vec2 position, float scale);
// The toast template: a rounded label "txtTips" with ShowTips.
eng::Prefab toastTemplate();
// A prop card: "txtName", "txtInfo", "icon" and "plStars" with stars "star0".."star<stars-1>".
eng::GameObject* buildPropCard(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                               int stars);
eng::Prefab starTemplate();
// Three PanelPropDivine panels in a row, one per blessing.
eng::GameObject* buildBlessingPanels(eng::World& w, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 position,
                                     float panelWidth = 300, float spacing = 320);
// The screen recording panel (PanelRecord) with its button "BtnRecord".
eng::GameObject* buildRecordPanel(eng::World& w, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 position);

// The menu canvas's screens. Each returns its root; all but the menu start hidden.
struct Screens {
    eng::GameObject* menu = nullptr;
    eng::GameObject* openBox = nullptr;
    eng::GameObject* level = nullptr;
    eng::GameObject* divine = nullptr;
    eng::GameObject* rank = nullptr;
    eng::GameObject* setting = nullptr;
    eng::GameObject* cadpa = nullptr;
    eng::GameObject* baoXiang = nullptr;
    eng::GameObject* quit = nullptr;  // the quit question
};
// lotCount: how many lot word plates to draw (one per divineId).
Screens buildScreens(eng::World& w, eng::GameObject* canvas, const Stages& stages, int lotCount);

}  // namespace MainSceneParts
