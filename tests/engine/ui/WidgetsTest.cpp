/*
 * Drives sliders, toggles, toggle groups, buttons and image fills on a one-canvas world and checks
 * the values and notices that come out. Pointer tests queue an event and step a frame, so the
 * result can be read as soon as the helper returns; script tests call the widget directly.
 * Listeners record what they hear in locals, which lets a test check the number and order of
 * notices as well as the final state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using eng::GameObject;
using eng::Slider;
using eng::Toggle;
using eng::ToggleGroup;

namespace {

class Widgets : public UITestWorld {
protected:
    Slider* slider(float x, float y, float w, float h) {
        GameObject* o = box("sliderLmd", nullptr, x, y, w, h);
        o->AddComponent<eng::Image>();
        return o->AddComponent<Slider>();
    }
    // The position is the top-left corner of a 100 by 100 box, so a tap at x + 50, y + 50 hits its
    // middle. `check` may be left null, which gives a toggle without a check mark.
    Toggle* toggle(const char* name, float x, float y, GameObject* check = nullptr) {
        GameObject* o = box(name, nullptr, x, y, 100, 100);
        o->AddComponent<eng::Image>();
        Toggle* t = o->AddComponent<Toggle>();
        t->graphic = check;
        return t;
    }
};

// The NaN row matters because NaN fails ordinary comparisons and can slip through a plain min/max
// clamp; here it must come out as 0.
TEST_F(Widgets, ImageFillIsClamped) {
    eng::Image* img = box("barProgress", nullptr, 0, 0, 100, 10)->AddComponent<eng::Image>();
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.75f, 1}, {0, 0}, {1, 1}, {std::nanf(""), 0}, {INFINITY, 1}};
    for (const auto& c : cases) {
        img->setFillAmount(c.in);
        EXPECT_FLOAT_EQ(img->fillAmount(), c.out) << "in " << c.in;
    }
}

// The value is min + (x - left) / width * (max - min). At x 500 that is 0.2 + 400 / 800 * 1.0 =
// 0.7, and at x 300 it is 0.2 + 0.25 = 0.45.
TEST_F(Widgets, SliderDragMapsPointerXToTheRangeAndClamps) {
    Slider* s = slider(100, 500, 800, 60);  // x from 100 to 900
    s->setRange(0.2f, 1.2f);
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    down({500, 530});  // middle
    EXPECT_NEAR(s->value(), 0.7f, 1e-5f);
    moveTo({300, 900});  // far below the bar: only x counts
    EXPECT_NEAR(s->value(), 0.45f, 1e-5f);
    moveTo({-400, 530});  // past the left end
    EXPECT_FLOAT_EQ(s->value(), 0.2f);
    moveTo({5000, 530});  // past the right end
    EXPECT_FLOAT_EQ(s->value(), 1.2f);
    up({5000, 530});
    // One notice for the press and one for each of the three moves; the release repeats the last
    // value and adds none. The assert ends the test on a wrong size, so back() is not called on an
    // empty vector.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(heard.back(), 1.2f);
}

TEST_F(Widgets, SliderValueRulesTable) {
    Slider* s = slider(0, 0, 1000, 50);
    int notified = 0;
    s->onValueChanged.AddListener([&](float) { ++notified; });
    s->setRange(0, 10);
    s->setValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.4f);
    // Turning whole numbers on rounds the value already held, 3.4 to 3, without waiting for the
    // next set.
    s->setWholeNumbers(true);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    s->setValue(7.6f);
    EXPECT_FLOAT_EQ(s->value(), 8.0f);
    // On a bar 1000 wide with range 0 to 10, x 449 gives 4.49, which rounds to 4.
    EXPECT_FLOAT_EQ(s->valueAtDesignX(449), 4.0f);
    // The earlier calls have sent notices of their own, so the checks below compare with this
    // count and not with zero.
    const int before = notified;
    s->setValue(8.2f);  // rounds to the same value
    EXPECT_EQ(notified, before) << "no change, no notice";
    s->setValue(2, false);
    EXPECT_EQ(notified, before) << "silent set";
    EXPECT_FLOAT_EQ(s->value(), 2);
    s->setRange(5, 1);  // given backwards
    EXPECT_FLOAT_EQ(s->minValue(), 1);
    EXPECT_FLOAT_EQ(s->maxValue(), 5);
    EXPECT_FLOAT_EQ(s->value(), 2);
    s->setRange(3, 5);  // the value is pulled into the new range
    EXPECT_FLOAT_EQ(s->value(), 3);
    // The value 3 now sits on the minimum, so its share of the range is (3 - 3) / (5 - 3) = 0.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0);
}

TEST_F(Widgets, SliderMovesItsFillAndHandle) {
    Slider* s = slider(100, 100, 800, 40);
    GameObject* fill = world.CreateGameObject("Fill", s->gameObject());
    fill->AddComponent<eng::UIRect>();
    GameObject* handle = world.CreateGameObject("Handle", s->gameObject());
    handle->AddComponent<eng::UIRect>()->setSize(40, 60);
    // Both parts are assigned before setValue, which is the call that places them. At 0.25 the
    // fill spans 0.25 * 800 = 200 from the left edge at 100, and the handle's centre lands on its
    // end at 300.
    s->fillRect = fill;
    s->handleRect = handle;
    s->setValue(0.25f);
    const eng::Rect f = fill->GetComponent<eng::UIRect>()->worldRect();
    EXPECT_NEAR(f.x, 100, 1e-3f);
    EXPECT_NEAR(f.width, 200, 1e-3f);
    EXPECT_NEAR(f.height, 40, 1e-3f);
    EXPECT_NEAR(handle->GetComponent<eng::UIRect>()->worldRect().center().x, 300, 1e-3f);

    // A Filled image as the fill takes the value as its fill amount instead.
    eng::Image* img = fill->AddComponent<eng::Image>();
    img->type = eng::ImageType::Filled;
    s->setValue(0.6f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.6f);
}

TEST_F(Widgets, NonInteractableSliderIgnoresDrags) {
    Slider* s = slider(0, 0, 1000, 100);
    s->setValue(0.5f);
    // Blocks the pointer after the script has set 0.5. On this bar a drag to x 900 would otherwise
    // give 0.9, so an ignored drag is easy to tell from an accepted one.
    s->interactable = false;
    down({900, 50});
    moveTo({950, 50});
    up({950, 50});
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
}

TEST_F(Widgets, ToggleNotifiesOnlyRealChangesWhenAsked) {
    GameObject* check = world.CreateGameObject("Checkmark");
    Toggle* t = toggle("soundOn", 0, 0, check);
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(t->isOn());
    t->setIsOn(true);  // no change
    // The second argument turns the notice off, so this change must not show up in `heard`.
    t->setIsOn(false, false);
    EXPECT_FALSE(check->activeSelf()) << "the check mark follows even a silent change";
    t->setIsOn(true);
    EXPECT_TRUE(check->activeSelf());
    EXPECT_TRUE(t->click());
    EXPECT_FALSE(t->isOn());
    tap({50, 50});
    EXPECT_TRUE(t->isOn());
    // The three notices are setIsOn(true) after the silent change, then click() turning it off,
    // then the tap turning it on again.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

    // Both ways in are closed: click() reports false and the tap leaves the state alone.
    t->interactable = false;
    EXPECT_FALSE(t->click());
    tap({50, 50});
    EXPECT_TRUE(t->isOn());
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    ToggleGroup* group = world.CreateGameObject("group", canvas->gameObject())->AddComponent<ToggleGroup>();
    Toggle* on = toggle("soundOn", 0, 0);
    Toggle* off = toggle("soundOff", 200, 0);
    on->setGroup(group);
    // Switched off before it joins, so the group never receives two toggles that are both on.
    off->setIsOn(false);
    off->setGroup(group);
    std::vector<bool> heardOn;
    on->onValueChanged.AddListener([&](bool v) { heardOn.push_back(v); });

    tap({250, 50});  // pick "off"
    EXPECT_TRUE(off->isOn());
    EXPECT_FALSE(on->isOn());
    // The group switches the other toggle off with a notice, once, so its listeners learn of a
    // change they did not cause.
    EXPECT_EQ(heardOn, std::vector<bool>{false});

    tap({250, 50});  // the chosen one stays chosen
    EXPECT_TRUE(off->isOn());
    EXPECT_EQ(group->activeToggle(), off);

    // With this set, a tap on the chosen toggle may leave the group with none on, and
    // activeToggle() is then null.
    group->allowSwitchOff = true;
    tap({250, 50});
    EXPECT_FALSE(off->isOn());
    EXPECT_EQ(group->activeToggle(), nullptr);

    // Scripts may still turn a grouped toggle off directly.
    on->setIsOn(true);
    // Forbidding it again shows that the rule binds taps and not setIsOn, which still leaves the
    // group empty.
    group->allowSwitchOff = false;
    on->setIsOn(false);
    EXPECT_EQ(group->activeToggle(), nullptr);
}

TEST_F(Widgets, ToggleGroupSetInTheBuilderSortsItselfOutOnEnable) {
    ToggleGroup* group = nullptr;
    Toggle *a = nullptr, *b = nullptr;
    {
        // Holds back enabling until the scope closes, so the group fields can be written directly,
        // without setGroup, and the toggles join as they are enabled.
        eng::World::BuildScope scope(world);
        group = world.CreateGameObject("group", canvas->gameObject())->AddComponent<ToggleGroup>();
        a = toggle("a", 0, 0);
        b = toggle("b", 200, 0);
        a->group = group;
        b->group = group;
    }
    // Both started on; the one enabled second yields.
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(group->toggles().size(), 2u);
    // The group going first leaves the toggles without one, not pointing at it.
    world.DestroyImmediate(group->gameObject());
    EXPECT_EQ(a->group, nullptr);
    // With the group gone nothing ties the two together, so turning b on leaves a on as well.
    b->setIsOn(true);
    EXPECT_TRUE(a->isOn());
}

TEST_F(Widgets, ButtonClickByScript) {
    int clicks = 0;
    eng::Button* b = button("btnStart", nullptr, 0, 0, 100, 100, &clicks);
    // The return value says whether the click was accepted, not whether anyone listened; the count
    // shows the listener ran.
    EXPECT_TRUE(b->click());
    EXPECT_EQ(clicks, 1);
    b->onClick.RemoveAllListeners();
    EXPECT_TRUE(b->click()) << "an interactable button clicks even with no listener";
    EXPECT_EQ(clicks, 1);
}

}  // namespace
