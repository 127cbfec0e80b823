#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Stacks the active children top to bottom (a list's rows). Each child is anchored to the
// top of this rect, stretched to its width when controlChildWidth, and this rect's height is
// set to fit the rows when fitHeight (the content of a ScrollRect).
class VerticalLayoutGroup : public Behaviour {
public:
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    bool controlChildWidth = true;
    bool fitHeight = true;

    // Places the children now; Canvas::refreshLayout calls it for every active group.
    void apply();
};

}  // namespace eng
