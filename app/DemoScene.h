#pragma once
#include "engine/core/World.h"

// A small scene for trying the runtime before the game's own scenes exist: two lit,
// rim-lit cubes turning over a floor, a Chinese title, and a button that greets
// (see DemoPanel).
class DemoScene {
public:
    static constexpr const char* kName = "demo";
    static void registerIn(eng::World& world);
    static void build(eng::World& world);
};
