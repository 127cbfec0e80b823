#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerTarget.h"

namespace eng {

class GameObject;

// Turns the world's pointer (Input, screen pixels) into UI gestures, once a frame in its
// Update. A press hit-tests from the topmost graphic down: later canvases (higher
// sortingOrder) first, then the reverse of draw order within a canvas, among active objects
// whose Image or Text is a raycast target, or which carry a widget; CanvasGroups that do not
// block raycasts and RectMasks are honoured. The press goes to the nearest PointerTarget at
// or above the hit; a Button is clicked on release only if the release lands on it again;
// sliders and scroll bars take the drag at once, a scroll view takes it after dragThreshold.
//
// One per world: the first Canvas creates it. The frame's pointer state is read on first
// use in the frame, so pointerOverUI() is right even for components updated before it.
class UIEventSystem : public Behaviour {
public:
    float dragThreshold = 12;  // design pixels

    void Update() override;
    // A paused game is left through its pause panel's buttons.
    bool updatesWhilePaused() const override { return true; }
    void OnDisable() override;

    // Whether the current gesture (this frame's press, or the held pointer's press) began on
    // the UI, or the idle pointer is over it. Game code ignores such drags.
    bool isPointerOverUI();
    // Of the current world's event system; false when there is none.
    static bool pointerOverUI();
    static bool pointerOverUI(World& world);

    // The world's event system, or nullptr.
    static UIEventSystem* current(World& world);
    // Creates the world's event system if it has none.
    static UIEventSystem& ensure(World& world);

    // The topmost object hit at a screen position, or nullptr.
    static GameObject* raycast(World& world, Vec2 screenPosition);
    // The nearest pointer target at or above the topmost hit, or nullptr.
    static PointerTarget* targetAt(World& world, Vec2 screenPosition);

private:
    struct Held {
        std::weak_ptr<GameObject> object;
        PointerTarget* target = nullptr;
        PointerTarget* get() const;
        void reset() { object.reset(); target = nullptr; }
    };

    void processFrame();
    void press(Vec2 design);
    void move(Vec2 design);
    void release(Vec2 design);
    void cancelAll();

    long long processedFrame_ = -1;
    bool pressOnUI_ = false;
    bool gestureActive_ = false;
    bool dragging_ = false;
    Vec2 pressDesign_{0, 0};
    Vec2 lastDesign_{0, 0};
    Held pressed_;   // got the press
    Held scroller_;  // a scroll view above the press, ready to take a drag
    Held dragger_;   // has the drag
};

}  // namespace eng
