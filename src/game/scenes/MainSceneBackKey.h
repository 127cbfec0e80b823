#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class GameObject;
}

// The phone's back key (Escape on the desktop) in the menu scene: it leaves the topmost open
// panel through that panel's own close button, so leaving by key does what the button does;
// on the bare main menu it asks whether to quit.
class MainSceneBackKey : public eng::Behaviour {
public:
    // A panel and the buttons that leave it, the first active and interactable one wins.
    struct Exit {
        eng::GameObject* panel = nullptr;
        std::vector<std::string> buttons;
    };
    // Checked in order: the first open panel is the one the key leaves.
    std::vector<Exit> exits;
    eng::GameObject* menu = nullptr;         // the main menu; the quit question only asks over it
    eng::GameObject* quitConfirm = nullptr;  // "确定退出游戏吗？" with btnQuitOk / btnQuitCancel

    void Update() override;
    // What the key does once; public so scripts and tests can press it without a keyboard.
    void back();
};
