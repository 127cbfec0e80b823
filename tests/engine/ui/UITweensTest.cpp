/*
 * Checks that tweens on images, texts and canvas groups write the value they aim for, and that
 * they stop once their target is gone. A test starts a tween on a widget, steps the world in fixed
 * slices, then reads the widget's own fields back. Destruction is tested twice, for a whole object
 * and for a single component whose object lives on.
 */
#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

using eng::Color;

namespace {

class UITweens : public UITestWorld {
protected:
    // Steps 0.05 s at a time while the sum is below `seconds`, so run(0.1f) makes two steps. Float
    // sums drift, so leave a margin past a tween's end.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) world.step(0.05f);
    }
};

TEST_F(UITweens, FadesColoursAndFillsReachTheirEnds) {
    eng::Image* img = box("imageBossTitle", nullptr, 0, 0, 10, 10)->AddComponent<eng::Image>();
    eng::Text* txt = box("txtBossName", nullptr, 0, 0, 10, 10)->AddComponent<eng::Text>();
    eng::Image* bar = box("barProgress", nullptr, 0, 0, 10, 10)->AddComponent<eng::Image>();
    auto* group = box("plResult", nullptr, 0, 0, 10, 10)->AddComponent<eng::CanvasGroup>();
    img->color = {1, 0.5f, 0.25f, 0};
    txt->color = {1, 1, 1, 0};
    bar->setFillAmount(0);
    bool faded = false;
    eng::DOFade(*img, 1, 0.5f).OnComplete([&] { faded = true; });
    eng::DOFade(*txt, 0.8f, 0.5f);
    eng::DOFillAmount(*bar, 3.0f, 0.5f);  // beyond full: the image keeps it at 1
    eng::DOFade(*group, 0.25f, 0.5f);
    run(0.25f);
    // About halfway through the 0.5 s fade, the loose bounds show it has moved without jumping to
    // its end, whatever the easing curve.
    EXPECT_GT(img->color.a, 0.1f);
    EXPECT_LT(img->color.a, 1.0f);
    run(0.5f);
    EXPECT_TRUE(faded);
    EXPECT_EQ(img->color, Color(1, 0.5f, 0.25f, 1)) << "a fade leaves the channels alone";
    EXPECT_FLOAT_EQ(txt->color.a, 0.8f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);

    // Started after the fade has completed, so two tweens do not write the same alpha.
    eng::DOColor(*img, Color(0, 1, 0, 0.5f), 0.3f);
    run(0.5f);
    EXPECT_EQ(img->color, Color(0, 1, 0, 0.5f));
}

TEST_F(UITweens, AWidgetThatGoesTakesItsTweensWithIt) {
    eng::GameObject* o = box("buffLight", nullptr, 0, 0, 10, 10);
    eng::Image* img = o->AddComponent<eng::Image>();
    img->color.a = 0;
    bool completed = false;
    eng::Tween t = eng::DOFade(*img, 1, 0.5f).OnComplete([&] { completed = true; });
    run(0.1f);
    world.Destroy(o);
    // Runs well past the 0.5 s the fade would have needed, so a callback that was still pending
    // would have fired by now.
    run(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(UITweens, AComponentDestroyedAloneIsNoLongerWritten) {
    eng::GameObject* o = box("imgAdIcon", nullptr, 0, 0, 10, 10);
    eng::Image* img = o->AddComponent<eng::Image>();
    eng::DOFillAmount(*img, 0, 0.5f);
    run(0.1f);
    world.Destroy(img);
    run(1.0f);  // must not touch the freed image (the sanitizer build would catch it)
    EXPECT_EQ(o->GetComponent<eng::Image>(), nullptr);
}

}  // namespace
