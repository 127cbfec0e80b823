// The divination table seen from the divination view: the lot tube stands where the draw
// expects it, and the burner, the mat and the blocks dress the table without covering it.
#include <algorithm>

#include "MenuFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UIRect.h"
#include "game/content/DivinationAltar.h"
#include "game/menu/MainUI.h"
#include "game/menu/PanelDivine.h"

namespace menu_test {
namespace {

const eng::Vec2 kScreen(540, 960);

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(eng::Vec2 size) const { return x0 >= 0 && y0 >= 0 && x1 <= size.x && y1 <= size.y; }
};

class DivinationStage : public MenuScenes {
protected:
    eng::GameObject* stage() { return find("CjDivine"); }
    eng::GameObject* piece(const std::string& name) {
        eng::GameObject* s = stage();
        return s ? s->Find(name) : nullptr;
    }
    // The screen pixels every mesh under root covers, seen by the main camera on a screen of
    // that size; in design pixels when `design` is set.
    Rect onScreen(eng::GameObject* root, eng::Vec2 screen = kScreen, bool design = false) {
        auto* camera = component<eng::Camera>("Main Camera");
        const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(screen);
        Rect r;
        for (eng::MeshRenderer* m : root->GetComponentsInChildren<eng::MeshRenderer>(false)) {
            const eng::Mat4 toWorld = m->transform().localToWorldMatrix();
            for (const eng::Vec3& p : m->mesh->positions) {
                const eng::Vec3 s = camera->WorldToScreenPoint(eng::Vec3(toWorld * eng::Vec4(p, 1.0f)), screen);
                const eng::Vec2 at = design ? layout.toDesign(eng::Vec2(s.x, s.y)) : eng::Vec2(s.x, s.y);
                r.x0 = std::min(r.x0, at.x);
                r.x1 = std::max(r.x1, at.x);
                r.y0 = std::min(r.y0, at.y);
                r.y1 = std::max(r.y1, at.y);
            }
        }
        return r;
    }
    float lowestY(eng::GameObject* root) {
        float lo = 1e9f;
        for (eng::MeshRenderer* m : root->GetComponentsInChildren<eng::MeshRenderer>(false)) {
            const eng::Mat4 toWorld = m->transform().localToWorldMatrix();
            for (const eng::Vec3& p : m->mesh->positions) lo = std::min(lo, (toWorld * eng::Vec4(p, 1.0f)).y);
        }
        return lo;
    }
};

TEST_F(DivinationStage, TheLotTubeStaysWhereTheDrawTakesItsSticksFrom) {
    openDivination();
    eng::GameObject* tube = piece("chouqian");
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->transform().parent(), stage()) << "the panel looks for it right under the stage";
    EXPECT_LT(glm::distance(tube->transform().localPosition(), eng::Vec3(0, 0.61f, 0)), 1e-5f);
    EXPECT_LT(glm::distance(tube->transform().localScale(), eng::Vec3(0.5f)), 1e-5f);
    ASSERT_NE(piece("chouQianBg"), nullptr);
    EXPECT_FALSE(piece("chouQianBg")->activeSelf()) << "the light behind the stick waits for a draw";
}

TEST_F(DivinationStage, TheBurnerMatAndBlocksDressTheTableAndLeaveTheTubeClear) {
    openDivination();
    ASSERT_EQ(find("Main Camera")->transform().localPosition(), MainUI::divineViewPosition);
    eng::GameObject* mat = piece("altarMat");
    eng::GameObject* censer = piece("censer");
    eng::GameObject* blocks = piece("jiaobei");
    ASSERT_TRUE(mat && censer && blocks);

    // Everything stands on the cloth: nothing floats, nothing sinks into the table.
    const float clothTop = lowestY(mat) + DivinationAltar::kMatTop;
    EXPECT_NEAR(lowestY(censer), clothTop, 0.01f);
    for (int i = 0; i < DivinationAltar::kIncenseCount; ++i)
        EXPECT_NE(censer->Find("incense" + std::to_string(i) + "/smoke"), nullptr) << i;

    const Rect tube = onScreen(piece("chouqian"));
    const Rect matRect = onScreen(mat);
    ASSERT_TRUE(tube.inside(kScreen));
    for (eng::GameObject* o : {censer, blocks}) {
        SCOPED_TRACE(o->name());
        const Rect r = onScreen(o);
        EXPECT_TRUE(r.inside(kScreen)) << "seen whole from the divination view";
        EXPECT_FALSE(r.overlaps(tube)) << "does not hide the lot tube";
        EXPECT_GT(r.x1 - r.x0, 40.0f) << "reads at phone size";
        EXPECT_GE(r.x0, matRect.x0);
        EXPECT_LE(r.x1, matRect.x1) << "on the mat, not off its edge";
    }
    EXPECT_TRUE(matRect.overlaps(tube)) << "the tube stands on the mat";
}

// The panel takes the first object of a name under the stage, and the dressing is built first.
TEST_F(DivinationStage, TheNamesTheDrawLooksUpBelongToTheTubeAlone) {
    openDivination();
    for (const char* name : {"chouqian", "chouQianBg", "pr_qiantong", "pr_qian_word", "qian0", "qian4"}) {
        int count = 0;
        for (eng::GameObject* o : matching(name, true)) {
            const eng::GameObject* at = o;
            while (at && at != stage()) at = at->transform().parent();
            if (at) ++count;
        }
        EXPECT_EQ(count, std::string(name) == "pr_qian_word" ? 5 : 1) << name;
    }
    click("btnChouQian");
    run(4.05f);
    ASSERT_TRUE(active("plResult"));
    const PanelDivine* panel = component<PanelDivine>("PanelDivine");
    ASSERT_NE(panel->selectQian, nullptr);
    EXPECT_EQ(panel->selectQian->transform().parent(), piece("chouqian")) << "the drawn stick is the tube's";
}

// The drawn stick is the screen's picture of the lot: all the way from the tube to its place
// before the camera it stays in the picture and clear of the heading row (the title and the
// three blessing boxes), and it stands whole above the result card, on a phone, a taller
// phone and in a landscape window.
TEST_F(DivinationStage, TheDrawnStickKeepsClearOfTheTitleTheBlessingsAndTheCard) {
    const eng::Vec2 screens[] = {{540, 960}, {1080, 1920}, {1080, 2400}, {1920, 1080}};
    for (const eng::Vec2& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        world->input().setScreenSize(screen);
        advanceClock(PanelDivine::cooldownSeconds + 1);  // each draw here is a free one
        openDivination();
        const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(screen);
        auto uiRect = [](eng::GameObject* o) {
            const eng::Rect r = o->GetComponent<eng::UIRect>()->worldRect();
            return Rect{r.x, r.y, r.x + r.width, r.y + r.height};
        };
        std::vector<std::pair<std::string, Rect>> heading{{"title", uiRect(find("PanelDivine/txtHeading"))}};
        for (int i = 0; i < 3; ++i) {
            const std::string name = "PanelPropDivine" + std::to_string(i);
            eng::GameObject* box = nullptr;
            for (eng::GameObject* o : matching(name, true))
                for (const eng::GameObject* at = o; at && !box; at = at->transform().parent())
                    if (at->name() == "PanelDivine") box = o;
            ASSERT_NE(box, nullptr) << name;
            heading.emplace_back(name, uiRect(box));
        }

        click("btnChouQian");
        const PanelDivine* panel = component<PanelDivine>("PanelDivine");
        int frames = 0;
        for (; frames < 300 && !active("plResult"); ++frames) {
            step();
            if (!panel->selectQian) continue;
            const Rect stick = onScreen(panel->selectQian, screen, true);
            for (const auto& [name, r] : heading)
                ASSERT_FALSE(stick.overlaps(r)) << "the stick runs behind the " << name << " at frame " << frames
                                                << ": its top at " << stick.y0 << ", the " << name << "'s foot at " << r.y1;
        }
        ASSERT_TRUE(active("plResult"));
        const Rect stick = onScreen(panel->selectQian, screen, true);
        EXPECT_TRUE(stick.inside(layout.design)) << stick.x0 << "," << stick.y0 << " to " << stick.x1 << "," << stick.y1;
        EXPECT_FALSE(stick.overlaps(uiRect(find("plResult")))) << "its foot at " << stick.y1;
        EXPECT_GT(stick.y1 - stick.y0, 0.3f * layout.design.y) << "it is the picture, large enough to read";
        click("btnOK");
        step();
    }
}

}  // namespace
}  // namespace menu_test
