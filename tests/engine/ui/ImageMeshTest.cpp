/*
 * Checks the triangles built for an image in its simple, filled, aspect-preserving and sliced
 * forms. The fixture makes one image, each test sets its properties and then calls mesh() to
 * rebuild the triangles for a given rect. Results are judged by total area and by whether chosen
 * points are covered, so most tests don't depend on how a shape is cut into triangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestWorld.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageMesh.h"

using eng::FillMethod;
using eng::Image;
using eng::ImageType;
using eng::UIVertex;
using eng::Vec2;

namespace {

class ImageMeshes : public UITestWorld {
protected:
    Image* image = nullptr;
    void SetUp() override {
        UITestWorld::SetUp();
        image = box("img", nullptr, 0, 0, 200, 100)->AddComponent<Image>();
    }
    // Builds from the corners passed in, with y up; the defaults are a 200 by 100 rect centred on
    // the origin.
    std::vector<UIVertex> mesh(Vec2 lo = {-100, -50}, Vec2 hi = {100, 50}) const {
        std::vector<UIVertex> out;
        eng::buildImageMesh(*image, lo, hi, out);
        return out;
    }
    // Whether the point lies in one of the triangles.
    static bool covers(const std::vector<UIVertex>& tris, Vec2 p) {
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
            // The sign of this cross product tells which side of the edge u to v the point p is
            // on. A point is inside when all three signs agree, whichever way the triangle winds,
            // and a point on an edge counts as inside.
            const auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    }
};

TEST_F(ImageMeshes, SimpleImageIsOneQuadWithThePictureUpright) {
    const auto m = mesh();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_FLOAT_EQ(eng::meshArea(m), 200 * 100);
    for (const UIVertex& v : m) {
        // The top edge (y up: +50) shows the picture's first row (v = 0).
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 0 ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x > 0 ? 1.0f : 0.0f);
    }
}

TEST_F(ImageMeshes, FillAreaFollowsAmountForEveryMethod) {
    image->type = ImageType::Filled;
    const struct {
        FillMethod method;
        int origin;
        Vec2 inside, outside;  // at fill 0.3
    } cases[] = {
        {FillMethod::Horizontal, eng::FillOriginLeft, {-90, 0}, {90, 0}},
        {FillMethod::Horizontal, eng::FillOriginRight, {90, 0}, {-90, 0}},
        {FillMethod::Vertical, eng::FillOriginBottom, {0, -45}, {0, 45}},
        {FillMethod::Vertical, eng::FillOriginTop, {0, 45}, {0, -45}},
        // Clockwise from the bottom: 0.3 of a turn sweeps through the lower-left quarter.
        {FillMethod::Radial360, eng::Origin360Bottom, {-60, -40}, {60, -40}},
        {FillMethod::Radial360, eng::Origin360Top, {60, 40}, {-60, 40}},
    };
    for (const auto& c : cases) {
        // Puts method and origin into one number, so a failure shows which row it came from.
        SCOPED_TRACE(int(c.method) * 10 + c.origin);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        for (float amount : {0.0f, 0.3f, 0.5f, 1.0f}) {
            image->setFillAmount(amount);
            const auto m = mesh();
            // A radial fill's area isn't proportional to its amount on a 200 by 100 rect. An
            // eighth of a turn from the bottom covers a triangle of 50 * 50 / 2 = 1250, not 20000
            // / 8 = 2500, so only the point checks apply to it here.
            if (c.method != FillMethod::Radial360) {
                EXPECT_NEAR(eng::meshArea(m), 20000 * amount, 0.5f) << "amount " << amount;
            }
            // Exact comparison works because both sides are the same float literal. At 0.3 a
            // horizontal fill from the left ends at x = -100 + 60 = -40, between the two test
            // points.
            if (amount == 0.3f) {
                EXPECT_TRUE(covers(m, c.inside));
                EXPECT_FALSE(covers(m, c.outside));
            }
        }
    }
}

TEST_F(ImageMeshes, RadialFillOfASquareIsExactAtQuarters) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    const Vec2 lo{-50, -50}, hi{50, 50};
    // On a square, every eighth of a turn ends at a corner or an edge's middle.
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
        image->setFillAmount(amount);
        EXPECT_NEAR(eng::meshArea(mesh(lo, hi)), 10000 * amount, 0.5f) << "amount " << amount;
    }
    // Nearly full: only a thin wedge beside the start, 50 * 50 * tan(angle) / 2, is missing.
    image->setFillAmount(0.999f);
    // A thousandth of a turn is 0.36 degrees, which leaves out about 7.85 units of area. That is
    // well above the 0.5 tolerance, so a mesh rounded up to full would fail.
    const float missing = 0.5f * 50 * 50 * std::tan(2 * 3.14159265f * 0.001f);
    EXPECT_NEAR(eng::meshArea(mesh(lo, hi)), 10000 - missing, 0.5f);
    image->fillClockwise = false;
    image->setFillAmount(0.25f);
    const auto ccw = mesh(lo, hi);
    EXPECT_TRUE(covers(ccw, {30, -30})) << "counter-clockwise from the bottom turns right first";
    EXPECT_FALSE(covers(ccw, {-30, -30}));
}

TEST_F(ImageMeshes, PreserveAspectCentresThePicture) {
    // A square picture in a 200 by 100 rect is limited by the height, so it is drawn 100 by 100
    // from x = -50 to 50 and leaves x = -75 empty.
    image->sprite = eng::Texture::create(50, 50);
    image->preserveAspect = true;
    const auto m = mesh();
    EXPECT_FLOAT_EQ(eng::meshArea(m), 100 * 100);
    EXPECT_TRUE(covers(m, {0, 0}));
    EXPECT_FALSE(covers(m, {-75, 0}));
}

TEST_F(ImageMeshes, SlicedKeepsCornersAndStretchesTheMiddle) {
    image->sprite = eng::Texture::create(40, 40);
    image->type = ImageType::Sliced;
    image->border = {10, 10, 10, 10};
    const auto m = mesh();
    // The borders cut the rect into a 3 by 3 grid, with two triangles, or six vertices, for each
    // piece.
    EXPECT_EQ(m.size(), 9u * 6);
    EXPECT_FLOAT_EQ(eng::meshArea(m), 200 * 100);
    // The bottom-left corner piece is 10x10 and maps to the picture's bottom-left 10x10.
    bool found = false;
    // The corner piece's inner vertex is at (-100 + 10, -50 + 10). Its uv is 10 / 40 = 0.25 across
    // and, as v runs down from the top, 1 - 0.25 = 0.75. Neighbouring pieces meet at this point,
    // so every vertex there must agree.
    for (const UIVertex& v : m)
        if (v.position == Vec2(-90, -40)) {
            found = true;
            EXPECT_FLOAT_EQ(v.uv.x, 0.25f);
            EXPECT_FLOAT_EQ(v.uv.y, 0.75f);
        }
    // Without this, the loop would pass silently if no vertex sat at that position.
    EXPECT_TRUE(found);
    // A rect smaller than its borders shrinks them instead of folding over.
    const auto small = mesh({0, 0}, {10, 10});
    EXPECT_NEAR(eng::meshArea(small), 100, 1e-3f);
}

}  // namespace
