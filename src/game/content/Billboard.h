#pragma once
#include "engine/core/Behaviour.h"

// Keeps its object turned the way the main camera looks, so that a quad on it (which faces
// -z) always shows its face: soft glows, flashes and halos drawn as pictures.
class Billboard : public eng::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    void face();
};
