#include "game/menu/PlatformSwitch.h"

#include "engine/core/World.h"
#include "game/platform/RuntimePlatform.h"

int PlatformSwitch::designHeightFor(float widthPixels, float heightPixels) {
    if (!(widthPixels > 0) || !(heightPixels > 0)) return 1920;
    const float height = heightPixels / widthPixels * 1080.0f;
    return int(height);
}

void PlatformSwitch::init() {
    if (!eng::World::hasCurrent()) return;
    eng::World& world = eng::World::current();
    if (RuntimePlatform::isEditor() || RuntimePlatform::isAndroid()) world.time().targetFrameRate = 60;
    const eng::Vec2 screen = world.input().screenSize();
    screenHeight = designHeightFor(screen.x, screen.y);
    // On a phone the display is switched to 1080 x screenHeight, full screen. The desktop
    // window keeps its size: the canvas already maps a 1080-wide design onto it.
}
