#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// Keeps its object turned the way the main camera looks, so that a quad on it (which faces
// -z) always shows its face: soft glows, flashes and halos drawn as pictures.
class Billboard : public eng::Behaviour {
public:
    bool changesOnlyTheLook() const override { return true; }
    void Start() override;
    void Update() override;

private:
    void face();
    // Turns to the camera's look (its version lookVersion) unless it already faces it.
    void faceAgain(const eng::Quat& look, unsigned long lookVersion);

    // What the last turn was worked out from: while the camera, the parent and the object's own
    // turn stay as they were (most frames of a fight), there is nothing to do.
    bool faced_ = false;
    eng::Quat camera_{1, 0, 0, 0};
    eng::Quat parent_{1, 0, 0, 0};
    eng::Quat local_{1, 0, 0, 0};
    // The camera's look (its version) and the stamp of the world turn kept on this transform
    // when it last faced: while both stay, nothing it faces has changed (no turns compared).
    unsigned long lookSeen_ = 0;
    unsigned turnSeen_ = 0;
};
