#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

// Gives a column of menu buttons other places in a window wider than a phone. There the menu
// stands between pillarbox bars, small, over the same picture of the shrine, and a caption
// over a lantern can no longer be made out; a portrait screen keeps the column as built.
class LandscapeColumn : public eng::Behaviour {
public:
    struct Place {
        eng::GameObject* object = nullptr;
        eng::Vec3 portrait{0};   // its local position as built
        eng::Vec3 landscape{0};  // its local position between pillarbox bars
    };
    std::vector<Place> places;
    // The buttons' scale between pillarbox bars, where the column sits as a block of two by
    // two under the lanterns.
    float landscapeScale = 1;

    // Keeps the button's place as built for portrait and takes `landscape` for wide windows.
    void add(eng::GameObject* button, eng::Vec3 landscape);
    void Start() override { Update(); }
    void Update() override;

private:
    int applied_ = -1;  // the layout last applied: 1 wide, 0 portrait, -1 none yet
};
