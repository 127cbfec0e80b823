#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Image;

// One corner of a triangle the UI pass draws: in the rect's local pixels (pivot origin,
// y up) and texture coordinates (0,0 the picture's top-left).
struct UIVertex {
    Vec2 position;
    Vec2 uv;
};

// The triangles (three vertices each) that show an image in its rect, given the rect's local
// corners: the whole picture, a sliced one, or the filled part of a Filled image (horizontal,
// vertical or radial). Appends to out; nothing for an empty fill or rect.
void buildImageMesh(const Image& image, Vec2 localMin, Vec2 localMax, std::vector<UIVertex>& out);

// The area the triangles cover (tests check fills with it).
float meshArea(const std::vector<UIVertex>& triangles);

}  // namespace eng
