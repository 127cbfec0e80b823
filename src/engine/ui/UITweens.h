#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;

// Tweens of UI values, bound to the widget's object like every tween (killed silently when
// it goes). A widget component destroyed on its own stops being written.

// The graphic's alpha (Image or Text); the colour channels stay.
Tween DOFade(Graphic& graphic, float endAlpha, float duration);
// Every channel, alpha included.
Tween DOColor(Graphic& graphic, Color endColor, float duration);
// The fill amount of a Filled image (kept within 0..1).
Tween DOFillAmount(Image& image, float endAmount, float duration);
// The group's alpha, which multiplies down its subtree.
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace eng
