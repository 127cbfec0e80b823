/*
 * Checks how a TextMesh turns its anchor into a pivot, and what decides its line height and
 * whether it is visible. Pivots run from 0 at the left and bottom to 1 at the right and top.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/TextMesh.h"

using namespace eng;

TEST(TextMesh, AnchorsPlaceTheLabelAroundItsPosition) {
    struct Case {
        TextMesh::Anchor anchor;
        Vec2 pivot;
    };
    const Case cases[] = {
        {TextMesh::Anchor::UpperLeft, {0, 1}},     {TextMesh::Anchor::UpperCenter, {0.5f, 1}},
        {TextMesh::Anchor::UpperRight, {1, 1}},    {TextMesh::Anchor::MiddleLeft, {0, 0.5f}},
        {TextMesh::Anchor::MiddleCenter, {0.5f, 0.5f}}, {TextMesh::Anchor::MiddleRight, {1, 0.5f}},
        {TextMesh::Anchor::LowerLeft, {0, 0}},     {TextMesh::Anchor::LowerCenter, {0.5f, 0}},
        {TextMesh::Anchor::LowerRight, {1, 0}},
    };
    TextMesh t;
    for (const Case& c : cases) {
        t.anchor = c.anchor;
        EXPECT_EQ(t.anchorPivot(), c.pivot) << int(c.anchor);
    }
}

TEST(TextMesh, SizeAndVisibility) {
    World w;
    auto* label = w.CreateGameObject("HealthText")->AddComponent<TextMesh>();
    label->characterSize = 0.5f;
    label->fontSize = 40;
    // A tenth of characterSize times fontSize: 0.5 * 40 / 10 = 2.
    EXPECT_FLOAT_EQ(label->lineHeight(), 2.0f);
    EXPECT_FALSE(label->visible()) << "no text";
    label->setText("12");
    EXPECT_EQ(label->getText(), "12");
    EXPECT_TRUE(label->visible());
    label->color.a = 0;
    EXPECT_FALSE(label->visible());
    // Alpha goes back to 1 so that the inactive game object is the one thing left that can hide
    // the label.
    label->color.a = 1;
    label->gameObject()->SetActive(false);
    EXPECT_FALSE(label->visible());
}
