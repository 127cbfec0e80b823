// Where the recording button stands in the battle: beside the lane, never over a block coming
// down it, with its captions whole inside the screen, at every shape of window the game takes.
#include <algorithm>
#include <vector>

#include "PanelFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/scenes/SceneCatalog.h"

namespace {

class RecordButtonPlace : public PanelScene {
protected:
    void startAt(eng::Vec2 window) {
        world->input().setScreenSize(window);
        registerGameScenes(*world);
        start();
        step();
    }
    eng::Vec2 screen() { return world->input().screenSize(); }
    eng::Vec2 design() { return eng::CanvasLayout::forScreen(screen()).design; }
    eng::Vec2 onScreen(eng::Vec3 p) {
        const eng::Vec3 s = eng::Camera::main(*world)->WorldToScreenPoint(p, screen());
        return eng::CanvasLayout::forScreen(screen()).toDesign(eng::Vec2(s.x, s.y));
    }
    eng::Rect rectOf(eng::GameObject* o) { return o->GetComponent<eng::UIRect>()->worldRect(); }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        const eng::Rect i = a.intersect(b);
        return i.width > 0 && i.height > 0;
    }
    // A block with its prop standing on it, at a lane position: the box its corners span.
    eng::Rect blockAt(float x, float z) {
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (float dx : {-1.0f, 1.0f})
            for (float y : {0.0f, 3.5f})
                for (float dz : {-1.0f, 1.0f}) {
                    const eng::Vec2 p = onScreen(eng::Vec3(x + dx, y, z + dz));
                    left = std::min(left, p.x);
                    right = std::max(right, p.x);
                    top = std::min(top, p.y);
                    bottom = std::max(bottom, p.y);
                }
        return {left, top, right - left, bottom - top};
    }
    // A caption's drawn width: every character of these is a full-width one.
    static float drawnWidth(const eng::Text& t, const std::string& s) {
        int n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80 && c >= 0x80 ? 1 : 0;
        int narrow = 0;
        for (unsigned char c : s) narrow += c < 0x80;
        return float(t.fontSize) * (float(n) + 0.6f * float(narrow));
    }
};

TEST_F(RecordButtonPlace, TheButtonStandsClearOfTheLaneAndItsCaptionsInsideTheScreen) {
    const eng::Vec2 windows[] = {{540, 960}, {1080, 1920}, {540, 1170}, {720, 1600}, {1080, 2400}, {720, 960}};
    for (const eng::Vec2& window : windows) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        startAt(window);
        eng::GameObject* panel = world->Find("PanelRecord");
        ASSERT_NE(panel, nullptr);
        eng::GameObject* button = panel->Find("BtnRecord");
        eng::GameObject* tip = panel->Find("RecordTipText");
        const eng::Rect area{0, 0, design().x, design().y};
        const eng::Rect face = rectOf(button);
        EXPECT_EQ(area.intersect(face), face);
        // Every tip the panel shows, as wide as it is drawn, placed by the text's alignment.
        auto* tipText = tip->GetComponent<eng::Text>();
        for (const char* caption : {"正在录制", "时长必须大于3秒", "分享游戏视频"}) {
            const eng::Rect r = rectOf(tip);
            const float w = drawnWidth(*tipText, caption);
            const bool right = tipText->alignment == eng::TextAnchor::MiddleRight;
            const float left = right ? r.xMax() - w : r.center().x - w / 2;
            EXPECT_GE(left, -0.5f) << caption;
            EXPECT_LE(left + w, area.width + 0.5f) << caption;
            EXPECT_GE(r.y, -0.5f) << caption;
            EXPECT_LE(r.yMax(), area.height + 0.5f) << caption;
        }
        // Blocks at the lane's right bound, from where they appear until they are about to
        // reach the player (two units out).
        for (float z = 45; z >= 2; z -= 1) {
            const eng::Rect block = blockAt(gameSceneTuning().maxX, z);
            if (block.yMax() < 0 || block.y > design().y) continue;
            for (eng::GameObject* part : {button, tip}) {
                EXPECT_FALSE(overlap(rectOf(part), block)) << part->name() << " over a block at z " << z << " ("
                                                           << block.x << ", " << block.y << ", " << block.width << ", "
                                                           << block.height << ")";
            }
        }
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* blessing = world->Find("PanelBlessings")->Find("PanelPropDivine" + std::to_string(i));
            if (!blessing) continue;
            for (eng::GameObject* part : {button, tip})
                EXPECT_FALSE(overlap(rectOf(part), rectOf(blessing))) << part->name() << " over blessing " << i;
        }
        world = std::make_unique<eng::World>();
    }
}

}  // namespace
