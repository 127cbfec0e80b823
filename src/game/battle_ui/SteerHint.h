#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

// Shows a new player how to steer: a hand dragging left and right over "按住拖动，左右移动",
// from the start of the battle until the first drag, in the player's first battles only. The
// picture "plHint" shows while the run is on; nothing in it takes a press.
class SteerHint : public eng::Behaviour {
public:
    // Battles with a drag after which the hint is no longer shown.
    static constexpr int lessonBattles = 3;
    // A drag is a press carried this far sideways, in design pixels.
    static constexpr float dragDesignPixels = 24;
    static constexpr const char* kText = "按住拖动，左右移动";

    eng::GameObject* plHint = nullptr;  // the picture and its text
    eng::GameObject* hand = nullptr;    // swings left and right under the text

    void Start() override;
    void Update() override;

    bool learned() const { return learned_; }

private:
    void finish();
    bool learned_ = false;
    bool pressed_ = false;
    float pressX_ = 0;  // design pixels
};
