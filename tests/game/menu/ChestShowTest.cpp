// The chest overlay's 3D chest: it stands before the camera while the overlay is up, the
// shrine darkens behind it, it opens ("BoxOpen") when the overlay's fade is done, and it goes
// away with the overlay.
#include "MenuFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/ContentCatalog.h"
#include "game/menu/ChestShow.h"
#include "game/menu/MainUI.h"

namespace menu_test {
namespace {

// The lid swings up and over towards the back, away from the lock and the viewer.
TEST(ChestModel, TheLidOpensAwayFromTheLock) {
    eng::World w;
    eng::GameObject* chest = ContentCatalog::chest()(w, nullptr);
    auto* anim = chest->GetComponent<eng::Animator>();
    eng::GameObject* hinge = chest->Find("body/lidHinge");
    ASSERT_NE(hinge, nullptr);
    anim->Play("BoxOpen", 0, 0);
    for (int i = 0; i < 90; ++i) w.step(1.0f / 60);
    // The lid lies towards the lock (-z) when closed; open, its free edge is behind the hinge.
    const eng::Vec3 edge = hinge->transform().localRotation() * eng::Vec3(0, 0, -1);
    EXPECT_GT(edge.z, 0.2f);
    EXPECT_GT(hinge->transform().position().y + edge.y * 0.9f * chest->transform().localScale().y, hinge->transform().position().y - 0.3f)
        << "the lid does not fall through the floor";
}

class ChestShowFlow : public MenuScenes {
protected:
    ChestShow* show() { return component<ChestShow>("PanelOpenBox"); }
};

TEST_F(ChestShowFlow, TheThreeDChestStandsInViewAndOpensAfterTheFade) {
    start("main");
    ChestShow* s = show();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->chest(), nullptr);
    EXPECT_FALSE(s->chest()->activeInHierarchy()) << "hidden until the chest button";
    EXPECT_EQ(MainUI::instance->animtor, s->animator()) << "the menu opens the 3D chest";

    click("btnOpen");
    step();
    EXPECT_TRUE(s->chest()->activeInHierarchy());
    EXPECT_EQ(s->animator()->currentState(), "idle");
    // In front of the camera and inside the picture, above the offer card's top.
    auto* camera = eng::Camera::main(*world);
    ASSERT_NE(camera, nullptr);
    const eng::Vec2 screen(1080, 1920);
    const eng::Vec3 at = camera->WorldToScreenPoint(s->chest()->transform().position(), screen);
    EXPECT_GT(at.z, camera->nearClipPlane);
    EXPECT_GT(at.x, 0.3f * screen.x);
    EXPECT_LT(at.x, 0.7f * screen.x);
    EXPECT_LT(at.y, 0.5f * screen.y) << "the upper half of the screen";
    EXPECT_GT(at.y, 0.05f * screen.y);

    run(MainUI::overlayFadeSeconds + 0.1f);
    EXPECT_EQ(s->animator()->currentState(), "BoxOpen");
    EXPECT_NEAR(s->darkness(), ChestShow::veilAlpha, 0.01f);
    EXPECT_NEAR(component<eng::CanvasGroup>("MainUI")->alpha, 1 - ChestShow::veilAlpha, 0.01f) << "the menu fades back";
    // The veil lies between the chest and the hero.
    const float chestDepth = camera->WorldToScreenPoint(s->chest()->transform().position(), screen).z;
    const float veilDepth = camera->WorldToScreenPoint(s->veil()->transform().position(), screen).z;
    EXPECT_LT(chestDepth, veilDepth);

    run(1.5f);
    ASSERT_TRUE(active("PanelOpenBox/panelProp"));
    click("btnPropClose");
    step();
    EXPECT_FALSE(s->chest()->activeInHierarchy());
    EXPECT_FALSE(s->veil()->activeInHierarchy());
    EXPECT_NEAR(component<eng::CanvasGroup>("MainUI")->alpha, 1.0f, 1e-4f) << "the menu is bright again";
}

// The renderer draws a glow after the transparent things behind it and before those in
// front, so the shrine's glows are darkened by the veil only if they stand behind it.
TEST_F(ChestShowFlow, TheShrinesGlowsStandBehindTheVeilAndTheChestBeforeIt) {
    start("main");
    click("btnOpen");
    run(MainUI::overlayFadeSeconds + 0.1f);
    const eng::Camera* cam = eng::Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    auto depth = [cam](const eng::GameObject* o) {
        return glm::dot(o->transform().position() - cam->transform().position(), cam->transform().forward());
    };
    const float veil = depth(show()->veil());
    EXPECT_GT(veil, 0) << "in front of the camera";
    EXPECT_LT(depth(show()->chest()), veil);
    int glows = 0;
    for (eng::MeshRenderer* r : world->FindObjectsOfType<eng::MeshRenderer>())
        if (r->visible() && r->sharedMaterial()->shader == eng::ShaderKind::Additive &&
            !r->gameObject()->transform().IsChildOf(show()->chest())) {
            ++glows;
            EXPECT_GT(depth(r->gameObject()), veil) << r->gameObject()->name();
        }
    for (eng::ParticleSystem* p : world->FindObjectsOfType<eng::ParticleSystem>())
        if (p->additive && p->particleCount() > 0 && !p->gameObject()->transform().IsChildOf(show()->chest())) {
            ++glows;
            EXPECT_GT(depth(p->gameObject()), veil) << p->gameObject()->name();
        }
    EXPECT_GT(glows, 0) << "the shrine has lanterns and sparks";
}

TEST_F(ChestShowFlow, ARerollOpensTheSameChestAgain) {
    start("main");
    click("btnOpen");
    run(2.0f);
    ASSERT_TRUE(active("PanelOpenBox/panelProp"));
    EXPECT_EQ(show()->animator()->currentState(), "open") << "held open under the card";
    MainUI::instance->changeSuccess();
    run(MainUI::stepSeconds + 0.1f);
    EXPECT_EQ(show()->animator()->currentState(), "BoxOpen");
    EXPECT_TRUE(show()->chest()->activeInHierarchy());
}

}  // namespace
}  // namespace menu_test
