#include "game/menu/LandscapeColumn.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasLayout.h"

void LandscapeColumn::add(eng::GameObject* button, eng::Vec3 landscape) {
    if (button) places.push_back({button, button->transform().localPosition(), landscape});
}

void LandscapeColumn::Update() {
    // A window can be turned or resized at any frame; the bars say which layout it has.
    const bool wide = eng::CanvasLayout::forScreen(world().input().screenSize()).letterboxed();
    if (applied_ == int(wide)) return;
    applied_ = int(wide);
    for (const Place& p : places) {
        if (!p.object) continue;
        p.object->transform().setLocalPosition(wide ? p.landscape : p.portrait);
        p.object->transform().setLocalScale(eng::Vec3(wide ? landscapeScale : 1.0f));
    }
}
