#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

// A 2D shape for Painter: a signed distance in pixels (negative inside) and the box outside
// which it is surely empty, so that a small shape on a large picture touches few pixels.
struct PaintShape {
    std::function<float(eng::Vec2)> distance;
    eng::Vec2 min{0, 0}, max{0, 0};
};

// Draws anti-aliased shapes, gradients, glows and text over an eng::Texture (source over, in
// picture pixels with y down). All the game's pictures are painted with it, so that buttons,
// icons and badges share one look: soft shadow, gradient body, dark outline, light sheen.
class Painter {
public:
    using Paint = std::function<eng::Color(eng::Vec2)>;

    explicit Painter(eng::Texture& target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const;
    int height() const;
    eng::Vec2 centre() const;

    // --- shapes ---
    static PaintShape circle(eng::Vec2 c, float r);
    static PaintShape ellipse(eng::Vec2 c, float rx, float ry);
    static PaintShape rect(float x, float y, float w, float h, float radius = 0);
    // A closed outline, either winding; may be concave.
    static PaintShape polygon(std::vector<eng::Vec2> points);
    // A star of `points` tips; rotation in degrees, 0 puts a tip straight up.
    static PaintShape star(eng::Vec2 c, float outer, float inner, int points = 5, float rotation = 0);
    // A regular polygon with a corner straight up.
    static PaintShape regular(eng::Vec2 c, float r, int sides, float rotation = 0);
    // A stroke from a to b with round ends.
    static PaintShape segment(eng::Vec2 a, eng::Vec2 b, float halfWidth);
    static PaintShape ring(eng::Vec2 c, float r, float halfWidth);
    static PaintShape unite(const PaintShape& a, const PaintShape& b);
    static PaintShape subtract(const PaintShape& a, const PaintShape& b);
    static PaintShape intersect(const PaintShape& a, const PaintShape& b);
    // Grown outwards by d pixels (shrunk for negative d).
    static PaintShape grow(const PaintShape& s, float d);

    // --- paints ---
    static Paint solid(eng::Color c);
    // top at y0, bottom at y1, clamped outside.
    static Paint vertical(float y0, float y1, eng::Color top, eng::Color bottom);
    static Paint radial(eng::Vec2 c, float r, eng::Color inner, eng::Color outer);

    // --- drawing ---
    void clear(eng::Color c = eng::Color::clear());
    void fill(const PaintShape& s, const Paint& paint, float feather = 1.0f);
    void fill(const PaintShape& s, eng::Color c, float feather = 1.0f);
    // A line of the given width centred on the shape's edge.
    void stroke(const PaintShape& s, float width, eng::Color c);
    // Light falling off outside the shape over `radius` pixels (and full inside).
    void glow(const PaintShape& s, float radius, eng::Color c);
    // A soft dark copy of the shape, moved and blurred.
    void shadow(const PaintShape& s, eng::Vec2 offset, float blur, eng::Color c);
    // The standard body of the game's pictures: shadow, dark outline, gradient fill, sheen.
    void plate(const PaintShape& s, eng::Color top, eng::Color bottom, eng::Color edge, float edgeWidth = 4);
    // A soft white highlight over the upper part of the shape.
    void sheen(const PaintShape& s, float strength = 0.28f);

    // --- text ---
    // Text needs the engine's fonts (TextRaster::init); without them the text calls draw
    // nothing and return false, leaving the picture without its caption.
    static bool canWriteText();
    // Centred on `at`; shrunk to fit maxWidth when that is above 0. The fill follows the
    // paint, the outline (outline pixels wide) is dark.
    bool text(const std::string& utf8, int pixelSize, eng::Vec2 at, const Paint& paint, int outline = 0,
              float maxWidth = 0);
    bool text(const std::string& utf8, int pixelSize, eng::Vec2 at, eng::Color c, int outline = 0,
              float maxWidth = 0);
    // One character under the other, centred on `at`, shrunk to fit maxHeight; `spacing`
    // is the step from one character to the next in pixel sizes.
    bool verticalText(const std::string& utf8, int pixelSize, eng::Vec2 at, const Paint& paint, int outline = 0,
                      float maxHeight = 0, float spacing = 1.02f);

    // Source-over blend of one colour with the given coverage.
    void blend(int x, int y, eng::Color c, float coverage);

private:
    void stamp(const eng::Texture& glyphs, eng::Vec2 topLeft, const Paint& paint);

    eng::Texture& target_;
};
