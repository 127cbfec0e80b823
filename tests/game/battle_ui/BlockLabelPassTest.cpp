// A block the player has let by takes its labels with it: they fade within a short stretch
// behind the player instead of filling the bottom corner of the screen.
#include <vector>

#include "PanelFixture.h"
#include "engine/render/TextMesh.h"
#include "game/battle_ui/BlockLabelFade.h"

namespace {

class BlockLabelPass : public PanelScene {};

TEST_F(BlockLabelPass, APassedBlocksLabelsFadeOutBehindThePlayer) {
    start();
    run(1);
    const float playerZ = PlayerCol::instance->transform().position().z;
    Prop* block = placeBlock(EnemyManager::makeBallsEntity(1, BALLSTYPE::BOOK_DAMAGE), 30,
                             eng::Vec3(4, 1, playerZ + 4), "prop901");
    step(2);
    const std::vector<eng::TextMesh*> labels = block->gameObject()->GetComponentsInChildren<eng::TextMesh>(true);
    ASSERT_EQ(labels.size(), 2u);
    for (eng::TextMesh* l : labels) EXPECT_FLOAT_EQ(l->color.a, 1) << l->gameObject()->name() << " ahead of the player";
    block->transform().setLocalPosition(eng::Vec3(4, 1, playerZ - 0.75f));
    step();
    for (eng::TextMesh* l : labels) EXPECT_NEAR(l->color.a, 0.5f, 0.05f) << l->gameObject()->name() << " half-way";
    block->transform().setLocalPosition(eng::Vec3(4, 1, playerZ - 3));
    step();
    for (eng::TextMesh* l : labels) EXPECT_EQ(l->color.a, 0) << l->gameObject()->name() << " behind the player";
}

TEST(BlockLabelPassShare, WholeAheadGoneOneAndAHalfUnitsBehind) {
    BlockLabelFade fade;
    const std::pair<float, float> cases[] = {{-10, 1}, {0, 1}, {0.75f, 0.5f}, {1.5f, 0}, {6, 0}};
    for (const auto& [behind, share] : cases) EXPECT_FLOAT_EQ(fade.passedVisibility(behind), share) << behind;
}

}  // namespace

namespace {

class BlockLabelColour : public PanelScene {};

// Rec. 709 weights on the stored channels; the lane's beige is about 0.59.
float luma(eng::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST_F(BlockLabelColour, EveryGradesNameIsLighterThanTheLaneAndKeepsItsHue) {
    start();
    const std::vector<eng::Color>& labels = spawner().propColorList;
    ASSERT_EQ(labels.size(), 5u);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_GE(luma(labels[i]), 0.7f - 1e-4f) << "grade " << i;
    // The purple stays purple: red and blue above green.
    EXPECT_GT(labels[3].b, labels[3].g);
    EXPECT_GT(labels[3].r, labels[3].g);
}

}  // namespace
