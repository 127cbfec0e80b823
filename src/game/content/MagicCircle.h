#pragma once
#include <memory>

#include "engine/render/Texture.h"

// The glowing circles drawn on the ground under bosses and portals: rings, ticks, rune marks
// and a star, white on clear so that the glow material tints them. Finer with the variant
// (0..5): more rings, more runes, more points to the star. Made once per variant.
class MagicCircle {
public:
    static std::shared_ptr<eng::Texture> texture(int variant);
};
