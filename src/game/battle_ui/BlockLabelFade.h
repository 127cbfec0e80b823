#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace eng {
class TextMesh;
}  // namespace eng

// Fades a block's labels (its health number and its prop's name) as they rise into the top
// band of the screen that the HUD's title bar and rival panel cover, so that no label shows
// through them; a block coming down the lane brings its labels in below the HUD. A label that
// would run past the left or right edge of the picture slides in along it, so that a block at
// the lane's side is still named in full. Sits on the block's root and follows the main
// camera, whatever pose it is in.
class BlockLabelFade : public eng::Behaviour {
public:
    // Design pixels from the top of the screen: a label whose top is above clearLine is not
    // drawn; fadeBand pixels lower it is whole.
    float clearLine = 250;
    float fadeBand = 60;
    // Units of lane before the player over which a passing block's labels fade out: whole
    // that far ahead, gone once the block is level with the player. Beside or behind the
    // player a block can no longer be shot, and near the camera its labels would fill the
    // bottom corners of the screen.
    float passedFade = 1.0f;
    // Design pixels kept between a label and the picture's side edges.
    float edgeMargin = 12;

    // The labels' places and alphas are for the eye: the game reads their texts alone.
    bool changesOnlyTheLook() const override { return true; }
    void Start() override;
    void Update() override;

    // The share of a label's alpha kept with its top at designY (pixels from the top).
    float visibility(float designY) const;
    // The share kept by a block `behind` units nearer the camera than the player (negative
    // while it is still ahead).
    float passedVisibility(float behind) const;

    // An object's world matrix as a scale and a translation per axis, found by one walk up the
    // tree (Transform::axisAlignedToWorld); not `aligned` when something up the tree is turned.
    // The translation is then the object's world position, the very sums position() makes.
    struct Placement {
        explicit Placement(const eng::Transform* t);
        eng::Vec3 scale{1}, translation{0};
        bool aligned = false;
    };
    // A label's world position and scale from its parent's placement, while that stays: the very
    // numbers of Transform::position() and lossyScale(), which walk up the tree each. Its own
    // local position is read at every call (a label slides within a frame).
    class WorldPlace {
    public:
        WorldPlace(const eng::Transform& t, const Placement& parent);
        eng::Vec3 position() const;
        eng::Vec3 lossyScale() const;

    private:
        const eng::Transform& t_;
        const Placement& parent_;
    };

private:
    struct Label {
        eng::TextMesh* text = nullptr;
        float alpha = 1;        // as its block set it
        eng::Vec3 place{0};     // its local position as its block set it
        // Its width at scale 1 for the text it was measured with: measured again only when the
        // text changes, not every frame.
        std::string measured;
        float width = 0;
    };
    // The label's drawn width in world units now, at its world scale `scale`.
    static float widthOf(Label& label, float scale);
    // Slides the label along the camera's right to keep `width` inside the picture.
    void keepInside(eng::TextMesh& text, const WorldPlace& place, float width, const eng::Camera& camera,
                    const eng::Camera::ScreenProjection& view) const;
    std::vector<Label> labels_;
};
