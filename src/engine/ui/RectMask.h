#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Clips the drawing of its object's children, and presses on them, to its rect.
class RectMask : public Behaviour {};

}  // namespace eng
