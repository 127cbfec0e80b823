#pragma once
#include "game/foundation/Singleton.h"

// Screen set-up every scene runs when it begins: 60 frames a second in the editor and on a
// phone, and a display 1080 pixels wide at the screen's aspect ratio.
class PlatformSwitch : public Singleton<PlatformSwitch> {
public:
    PlatformSwitch() = default;

    // The design height for the screen; 1920 until the first init.
    int screenHeight = 1920;

    void init();

    // height / width * 1080 in single precision, truncated; 1920 for a degenerate screen.
    static int designHeightFor(float widthPixels, float heightPixels);
};
