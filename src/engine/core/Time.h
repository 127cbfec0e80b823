#pragma once

namespace eng {

// Game time of the current frame. All game timing (routines, delayed calls, tweens) counts it.
struct Time {
    float deltaTime = 0;        // seconds since the previous frame
    float smoothDeltaTime = 0;  // deltaTime smoothed over recent frames
    double time = 0;            // game seconds since the world began
    long long frameCount = 0;   // frames stepped so far
    int targetFrameRate = 60;   // what the real-time driver paces to; -1 for unpaced
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is clamped to this

    // Folds one frame's duration in.
    void advance(float dt);
};

}  // namespace eng
