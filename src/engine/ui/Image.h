#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class Texture;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top.
// Radial360: Bottom, Right, Top, Left (the direction of the first swept edge).
enum FillOrigin : int {
    FillOriginLeft = 0, FillOriginRight = 1,
    FillOriginBottom = 0, FillOriginTop = 1,
    Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3,
};

// Border widths of a sliced picture, in texture pixels: corners keep their size, edges and
// centre stretch.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// A picture (or, without one, a plain quad) tinted by color, drawn in its rect.
class Image : public Graphic {
public:
    std::shared_ptr<Texture> sprite;  // nullptr: a plain tinted quad
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only
    bool preserveAspect = false;
    SliceBorder border;  // Sliced only

    // How much of a Filled image shows; always kept within 0..1.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    // The part of the rect the picture covers, in the rect's local pixels (pivot origin,
    // y up): the whole rect, or with preserveAspect the centred largest box of the sprite's
    // aspect ratio.
    void drawnArea(Vec2 localMin, Vec2 localMax, Vec2& outMin, Vec2& outMax) const;

private:
    float fillAmount_ = 1;
};

}  // namespace eng
