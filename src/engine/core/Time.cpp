#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

void Time::advance(float dt, bool paused) {
    dt = std::clamp(dt, 0.0f, maximumDeltaTime);
    unscaledDeltaTime = dt;
    unscaledTime += dt;
    if (paused) {
        deltaTime = 0;
    } else {
        deltaTime = dt;
        // An exponential average over roughly the last ten frames; the first frame seeds it.
        smoothDeltaTime = frameCount == 0 ? dt : smoothDeltaTime + (dt - smoothDeltaTime) * 0.1f;
        time += dt;
    }
    ++frameCount;
}

}  // namespace eng
