#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

// A clickable widget. The event system clicks it when a press and its release both land on
// it; scripts and tests call click() directly.
class Button : public Selectable {
public:
    UIEvent<> onClick;
    // Visual scale while a finger holds it (applied through UIRect::feedbackScale).
    float pressedScale = 0.95f;

    // Invokes onClick if the button is interactable (see Selectable); returns whether it did.
    bool click();
    bool pressed() const { return pressed_; }

    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool overTarget) override;
    void pointerCancel() override;
    void OnDisable() override;

private:
    void setPressed(bool pressed);
    bool pressed_ = false;
};

}  // namespace eng
