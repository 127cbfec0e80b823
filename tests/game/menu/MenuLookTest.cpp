// How the menu screens are put together for the eye: panels that read as one surface, text
// large enough to read on a phone, panels sized to what they hold.
#include "MenuFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIRect.h"
#include "game/menu/MenuKit.h"

namespace menu_test {
namespace {

// The rows a sliced image stretches: a band there grows with the panel.
TEST(MenuPictures, APanelFaceIsEvenWhereItStretches) {
    const auto face = MenuKit::panelFace(MenuKit::Palette::panel(), MenuKit::Palette::panelEdge());
    constexpr int border = 22;
    for (int x = 0; x < face->width(); ++x) {
        const eng::Color first = face->getPixel(x, border);
        for (int y = border + 1; y < face->height() - border; ++y) {
            const eng::Color c = face->getPixel(x, y);
            ASSERT_TRUE(c.r == first.r && c.g == first.g && c.b == first.b && c.a == first.a)
                << "column " << x << " changes at row " << y;
        }
    }
}

class MenuLook : public MenuScenes {};

TEST_F(MenuLook, PanelsOfTheMenuUseTheEvenFace) {
    start("main");
    for (const char* path : {"settingFrame", "rankFrame", "cadpaFrame"}) {
        const auto* image = component<eng::Image>(path);
        ASSERT_NE(image, nullptr) << path;
        ASSERT_NE(image->sprite, nullptr) << path;
        const int border = int(image->border.top);
        for (int y = border + 1; y < image->sprite->height() - border; ++y) {
            const int x = image->sprite->width() / 2;
            EXPECT_EQ(image->sprite->getPixel(x, y).r, image->sprite->getPixel(x, border).r) << path << " row " << y;
        }
    }
}

// A panel ends a little below its last widget: no empty floor under a lone button.
TEST_F(MenuLook, PanelsEndJustBelowTheirLowestWidget) {
    start("main");
    for (const char* path : {"cadpaFrame", "settingFrame", "rankFrame", "panelContact"}) {
        eng::GameObject* frame = find(path);
        ASSERT_NE(frame, nullptr) << path;
        const float bottom = -frame->GetComponent<eng::UIRect>()->size.y * 0.5f;
        float lowest = 1e9f;
        for (eng::GameObject* c : frame->transform().children()) {
            if (!c->activeSelf() || c->name() == "panelContact") continue;
            if (const auto* rect = c->GetComponent<eng::UIRect>())
                lowest = std::min(lowest, c->transform().localPosition().y - rect->size.y * 0.5f);
        }
        EXPECT_LT(lowest - bottom, 90.0f) << path << ": empty space under the last widget";
        EXPECT_GT(lowest - bottom, 20.0f) << path << ": the last widget touches the edge";
    }
}

// Below 36 design pixels (18 on a 540-wide phone window) a Chinese label blurs into a smudge.
TEST_F(MenuLook, NoMenuTextIsSmallerThanThirtySixPixels) {
    for (const char* scene : {"start", "main"}) {
        start(scene);
        int seen = 0;
        for (const auto& o : world->allObjects())
            if (const auto* t = o->GetComponent<eng::Text>()) {
                ++seen;
                EXPECT_GE(t->fontSize, 36) << scene << ": " << o->name() << " \"" << t->text() << "\"";
            }
        EXPECT_GT(seen, 4) << scene;
    }
}

}  // namespace
}  // namespace menu_test
