// A block the player lets by takes its labels with it: they fade over the last stretch before
// the player and are gone once it is level, instead of filling the bottom corner of the screen. A block at the side of
// the lane keeps its labels whole on the screen.
#include <functional>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/CanvasLayout.h"
#include "game/battle_ui/BlockLabelFade.h"
#include "game/scenes/GameScene.h"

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
    block->transform().setLocalPosition(eng::Vec3(4, 1, playerZ + 0.5f));
    step();
    // The block travels a twentieth of a unit in the frame before its labels are faded.
    for (eng::TextMesh* l : labels) EXPECT_NEAR(l->color.a, 0.5f, 0.06f) << l->gameObject()->name() << " half-way";
    block->transform().setLocalPosition(eng::Vec3(4, 1, playerZ));
    step();
    for (eng::TextMesh* l : labels) EXPECT_EQ(l->color.a, 0) << l->gameObject()->name() << " level with the player";
    block->transform().setLocalPosition(eng::Vec3(4, 1, playerZ - 3));
    step();
    for (eng::TextMesh* l : labels) EXPECT_EQ(l->color.a, 0) << l->gameObject()->name() << " behind the player";
}

// A label's drawn width, from its left end to its right end, in design pixels across the screen.
std::pair<float, float> acrossScreen(eng::World& world, const eng::TextMesh& label) {
    const eng::Camera& camera = *eng::Camera::main(world);
    const eng::Vec2 screen = world.input().screenSize();
    const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(screen);
    const eng::Vec3 half = camera.transform().right() * (0.5f * label.drawnSize().x);
    const eng::Vec3 a = camera.WorldToScreenPoint(label.transform().position() - half, screen);
    const eng::Vec3 b = camera.WorldToScreenPoint(label.transform().position() + half, screen);
    return {layout.toDesign(eng::Vec2(a.x, a.y)).x, layout.toDesign(eng::Vec2(b.x, b.y)).x};
}

// Blocks at both sides of the lane, from far off to beside the player, on a phone and on a
// taller one: every label that shows is whole between the screen's side edges, its longest
// names too.
TEST_F(BlockLabelPass, ALabelAtTheLanesSideStaysWholeOnTheScreen) {
    std::string error;
    if (!eng::TextRaster::ready() && !eng::TextRaster::init(&error)) GTEST_SKIP() << "no fonts: " << error;
    for (const eng::Vec2& screen : {eng::Vec2(540, 960), eng::Vec2(1080, 2340)}) {
        world->input().setScreenSize(screen);
        start();
        run(1);
        const float playerZ = PlayerCol::instance->transform().position().z;
        const float design = eng::CanvasLayout::forScreen(screen).design.x;
        int seen = 0, block = 0;
        for (const float x : {gameSceneTuning().minX, gameSceneTuning().maxX})
            for (const float ahead : {20.0f, 8.0f, 2.0f, 1.2f}) {
                const BALLSTYPE kind = ahead > 5 ? BALLSTYPE::BOOK_DAMAGE : BALLSTYPE::EMEMY;
                Prop* prop = placeBlock(EnemyManager::makeBallsEntity(4, kind), 123, eng::Vec3(x, 1, playerZ + ahead),
                                        "prop95" + std::to_string(block++));
                step(2);
                for (eng::TextMesh* l : prop->gameObject()->GetComponentsInChildren<eng::TextMesh>(true)) {
                    if (l->color.a <= 0) continue;
                    ASSERT_GT(l->drawnSize().x, 0) << l->text;
                    const auto [left, right] = acrossScreen(*world, *l);
                    EXPECT_GE(left, 0) << l->text << " at x " << x << ", " << ahead << " ahead, " << screen.x;
                    EXPECT_LE(right, design) << l->text << " at x " << x << ", " << ahead << " ahead, " << screen.x;
                    ++seen;
                }
                world->DestroyImmediate(prop->gameObject());
            }
        EXPECT_GE(seen, 12) << "labels on screen";
    }
}

// A label measures 0 wide while there are no fonts; once they are there it is measured again
// and slides in along the screen's edge as any other.
TEST_F(BlockLabelPass, ALabelMeasuredWithoutFontsIsMeasuredAgainOnceTheyAreThere) {
    std::string error;
    if (!eng::TextRaster::ready() && !eng::TextRaster::init(&error)) GTEST_SKIP() << "no fonts: " << error;
    const eng::Vec2 screen(540, 960);
    world->input().setScreenSize(screen);
    start();
    run(1);
    const float playerZ = PlayerCol::instance->transform().position().z;
    const float design = eng::CanvasLayout::forScreen(screen).design.x;
    eng::TextRaster::shutdown();
    Prop* prop = placeBlock(EnemyManager::makeBallsEntity(4, BALLSTYPE::EMEMY), 123,
                            eng::Vec3(gameSceneTuning().maxX, 1, playerZ + 2), "prop960");
    step(2);
    ASSERT_TRUE(eng::TextRaster::init(&error)) << error;
    step();
    int seen = 0;
    for (eng::TextMesh* l : prop->gameObject()->GetComponentsInChildren<eng::TextMesh>(true)) {
        if (l->color.a <= 0) continue;
        ASSERT_GT(l->drawnSize().x, 0) << l->text;
        const auto [left, right] = acrossScreen(*world, *l);
        EXPECT_GE(left, 0) << l->text;
        EXPECT_LE(right, design) << l->text;
        ++seen;
    }
    EXPECT_GE(seen, 1) << "labels on screen";
}

// A label's place from one walk up its tree is Transform's own, to the last bit, in every tree a
// label can hang in; and it follows the label when it slides after the place was taken.
TEST(BlockLabelWorldPlace, IsTheTransformsPositionAndScaleToTheLastBit) {
    eng::World w;
    eng::GameObject* lane = w.CreateGameObject("spawner");
    eng::GameObject* block = w.CreateGameObject("prop", lane);
    eng::GameObject* holder = w.CreateGameObject("labels", block);
    eng::GameObject* label = w.CreateGameObject("name", holder);
    eng::GameObject* loose = w.CreateGameObject("loose");
    lane->transform().setLocalPosition({0.3f, -1.7f, 11.1f});
    lane->transform().setLocalScale({1.1f, 0.9f, 1.3f});
    block->transform().setLocalPosition({-2.35f, 0.05f, 7.77f});
    block->transform().setLocalScale({0.71f, 1.37f, 0.93f});
    holder->transform().setLocalPosition({0.01f, 1.45f, -0.2f});
    label->transform().setLocalPosition({0.13f, 0.61f, 0.0f});
    label->transform().setLocalScale({0.033f, 0.031f, 1.0f});
    struct Tree {
        const char* what;
        std::function<void()> change;
        eng::GameObject* labelled;
    } trees[] = {
        {"nothing turned", [] {}, label},
        {"the label itself turned", [&] { label->transform().setLocalEulerAngles({0, 0, 25}); }, label},
        {"the block turned", [&] { block->transform().setLocalEulerAngles({0, 30, 0}); }, label},
        {"the block turned back, mirrored", [&] {
             block->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
             block->transform().setLocalScale({-0.71f, 1.37f, 0.93f});
         }, label},
        {"the lane turned", [&] { lane->transform().setLocalEulerAngles({10, 0, 0}); }, label},
        {"no parent", [] {}, loose},
    };
    for (const Tree& t : trees) {
        t.change();
        eng::Transform& at = t.labelled->transform();
        const eng::GameObject* parent = at.parent();
        const BlockLabelFade::Placement above(parent ? &parent->transform() : nullptr);
        const BlockLabelFade::WorldPlace place(at, above);
        EXPECT_EQ(place.position(), at.position()) << t.what;
        EXPECT_EQ(place.lossyScale(), at.lossyScale()) << t.what;
        at.setPosition(at.position() + eng::Vec3(0.37f, 0, 0));  // the label slides along the edge
        EXPECT_EQ(place.position(), at.position()) << t.what << ", after a slide";
        // The block's own placement gives its position where nothing above it is turned.
        const BlockLabelFade::Placement ofBlock(&block->transform());
        if (ofBlock.aligned) {
            EXPECT_EQ(ofBlock.translation, block->transform().position()) << t.what;
        }
    }
    EXPECT_TRUE(BlockLabelFade::Placement(&holder->transform()).aligned == false) << "under the turned lane";
    lane->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    const BlockLabelFade::Placement unturned(&block->transform());
    ASSERT_TRUE(unturned.aligned) << "nothing turned up to the block";
    EXPECT_EQ(unturned.translation, block->transform().position());
}

TEST(BlockLabelPassShare, WholeAUnitAheadGoneLevelWithThePlayer) {
    BlockLabelFade fade;
    const std::pair<float, float> cases[] = {{-10, 1}, {-1, 1}, {-0.5f, 0.5f}, {0, 0}, {0.75f, 0}, {6, 0}};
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
