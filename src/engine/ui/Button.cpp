/*
 * Turns presses and releases into clicks, keeping the held flag and the rect's feedback scale in
 * step through one setter.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"

namespace eng {

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::pointerDown(const PointerEvent&) { setPressed(true); }

void Button::pointerUp(const PointerEvent&, bool overTarget) {
    // Released before the click, so onClick listeners already find pressed() false.
    setPressed(false);
    if (overTarget) click();
}

void Button::pointerCancel() { setPressed(false); }

void Button::OnDisable() { setPressed(false); }

void Button::setPressed(bool pressed) {
    pressed_ = pressed;
    if (UIRect* r = gameObject()->GetComponent<UIRect>()) r->feedbackScale = pressed ? pressedScale : 1.0f;
}

}  // namespace eng
