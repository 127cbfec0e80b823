#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class TextMesh;
}

// Fades a block's labels (its health number and its prop's name) as they rise into the top
// band of the screen that the HUD's title bar and rival panel cover, so that no label shows
// through them; a block coming down the lane brings its labels in below the HUD. Sits on the
// block's root and follows the main camera, whatever pose it is in.
class BlockLabelFade : public eng::Behaviour {
public:
    // Design pixels from the top of the screen: a label whose top is above clearLine is not
    // drawn; fadeBand pixels lower it is whole.
    float clearLine = 250;
    float fadeBand = 60;
    // Units of lane behind the player over which a passed block's labels fade out: they
    // would fill the bottom corner of the screen and tell nothing any more.
    float passedFade = 1.5f;

    void Start() override;
    void Update() override;

    // The share of a label's alpha kept with its top at designY (pixels from the top).
    float visibility(float designY) const;
    // The share kept by a block `behind` units nearer the camera than the player (negative
    // while it is still ahead).
    float passedVisibility(float behind) const;

private:
    struct Label {
        eng::TextMesh* text = nullptr;
        float alpha = 1;  // as its block set it
    };
    std::vector<Label> labels_;
};
