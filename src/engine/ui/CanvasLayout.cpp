#include "engine/ui/CanvasLayout.h"

namespace eng {

CanvasLayout CanvasLayout::forScreen(Vec2 screen) {
    CanvasLayout l;
    if (!(screen.x > 0) || !(screen.y > 0)) return l;
    // Wider than 9:16: keep the phone design, fit its height, centre it.
    if (screen.x * kMinDesignHeight > screen.y * kDesignWidth) {
        l.design = {kDesignWidth, kMinDesignHeight};
        l.scale = screen.y / kMinDesignHeight;
        l.offset = {(screen.x - kDesignWidth * l.scale) * 0.5f, 0.0f};
    } else {
        l.scale = screen.x / kDesignWidth;
        l.design = {kDesignWidth, screen.y / l.scale};
    }
    return l;
}

}  // namespace eng
