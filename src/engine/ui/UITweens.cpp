#include "engine/ui/UITweens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {

// The component while its object still carries it; nullptr once it was removed on its own.
// Two pointers, so that the getter and setter holding it fit std::function without a heap
// block. The object itself is the tween's target: the tween is killed before it is destroyed
// and never calls these after, so only the component needs checking.
template <class C>
struct Guard {
    const GameObject* object;
    C* component;
    explicit Guard(C& c) : object(c.gameObject()), component(&c) {}
    C* get() const {
        for (const auto& owned : object->components())
            if (owned.get() == component) return component->isDestroyed() ? nullptr : component;
        return nullptr;
    }
};

}  // namespace

Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
    const Guard<Graphic> g(graphic);
    return DOFloat(
        graphic.gameObject(), [g] { return g.get() ? g.get()->color.a : 0.0f; },
        [g](float a) {
            if (Graphic* c = g.get()) c->color.a = a;
        },
        endAlpha, duration);
}

Tween DOColor(Graphic& graphic, Color endColor, float duration) {
    const Guard<Graphic> g(graphic);
    return DOColorValue(
        graphic.gameObject(), [g] { return g.get() ? g.get()->color : Color::clear(); },
        [g](Color c) {
            if (Graphic* gr = g.get()) gr->color = c;
        },
        endColor, duration);
}

Tween DOFillAmount(Image& image, float endAmount, float duration) {
    const Guard<Image> g(image);
    return DOFloat(
        image.gameObject(), [g] { return g.get() ? g.get()->fillAmount() : 0.0f; },
        [g](float v) {
            if (Image* i = g.get()) i->setFillAmount(v);
        },
        endAmount, duration);
}

Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
    const Guard<CanvasGroup> g(group);
    return DOFloat(
        group.gameObject(), [g] { return g.get() ? g.get()->alpha : 0.0f; },
        [g](float a) {
            if (CanvasGroup* c = g.get()) c->alpha = a;
        },
        endAlpha, duration);
}

}  // namespace eng
