#include "engine/platform/Vibration.h"

#include <emscripten.h>

namespace eng {

namespace {
// Some browsers have no such call, and before the player's first touch a browser refuses it
// with a warning in the console (an autoplay run has no touch): the game goes on without a buzz.
EM_JS(void, gongde_vibrate, (int milliseconds), {
    if (typeof navigator == 'undefined' || typeof navigator.vibrate != 'function') return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
}  // namespace

void Vibration::buzz(int milliseconds) { gongde_vibrate(milliseconds); }

}  // namespace eng
