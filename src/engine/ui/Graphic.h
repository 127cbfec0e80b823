#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

// Something the UI pass draws in its object's rect: the shared part of Image and Text.
class Graphic : public Behaviour {
public:
    // Channels above 1 are drawn as 1.
    Color color = Color::white();
    // Whether a press on it is caught by the UI (and so by the widget it belongs to).
    bool raycastTarget = true;

    void setAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }
};

}  // namespace eng
