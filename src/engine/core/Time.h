#pragma once

namespace eng {

// Game time of the current frame. All game timing (routines, delayed calls, tweens) counts it.
// While the world is paused game time stands still; the unscaled figures go on counting frames.
struct Time {
    float deltaTime = 0;        // seconds since the previous frame; 0 while paused
    float smoothDeltaTime = 0;  // deltaTime smoothed over recent frames
    double time = 0;            // game seconds since the world began
    float unscaledDeltaTime = 0;  // this frame's length, paused or not
    double unscaledTime = 0;      // the sum of every frame's length
    long long frameCount = 0;   // frames stepped so far, paused ones included
    int targetFrameRate = 60;   // what the real-time driver paces to; -1 for unpaced
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is clamped to this

    // Folds one frame's duration in; a paused frame counts but adds no game time.
    void advance(float dt, bool paused = false);
};

}  // namespace eng
