#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

// What a rigid part of a rigged model does when the model moves (see CreatureMotion).
enum class PartRole {
    Fixed,      // moves only with its parent
    Body,       // the trunk: bobs, leans, falls
    Head,       // nods, looks about, roars
    Jaw,        // opens when roaring
    Tail,       // swings side to side; chained tails ripple
    WingLeft,   // flaps (the left wing is at -x)
    WingRight,
    LegLeft,    // strides
    LegRight,
    ArmLeft,    // swings, raises its claws to fight
    ArmRight,
    Ear,        // twitches
    Hover,      // floats up and down
    Petal,      // opens and closes
    Fin,        // waves
    Sway,       // rocks gently side to side
};

// One rigid part: every vertex of the part turns about the pivot and follows the parent.
struct RigPart {
    eng::Vec3 pivot{0, 0, 0};  // in the model's design space
    int parent = -1;
    PartRole role = PartRole::Fixed;
    float phase = 0;   // fraction of a loop this part lags behind: chained parts ripple
    float amount = 1;  // strength of its motion
};

// The pose of one part relative to its rest: turned about its pivot, moved, scaled.
struct PartPose {
    eng::Vec3 euler{0, 0, 0};   // degrees
    eng::Vec3 offset{0, 0, 0};  // design space
    float scale = 1;
};

// A model made of rigid parts in one mesh, so that it can be moved part by part and still
// be drawn, tinted and dissolved as a single renderer. Shared by every copy of the model.
struct RigModel {
    eng::Mesh rest;                      // flat shaded, in design space
    std::vector<std::uint16_t> partOf;   // per vertex
    std::vector<RigPart> parts;          // the first is the root
    float scale = 1;                     // design space to the model's units
};
