/*
 * Reads the pointer once per frame and runs a gesture from press through move to release. The
 * press finds its targets by hit-testing; later events go to those held targets, not to whatever
 * lies under the pointer by then. pressed_, scroller_ and dragger_ share the gesture, and
 * dragging_ decides which of them gets the release. Held targets are looked up again through weak
 * references before use, because a handler may destroy them.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {

bool catchesPointer(const GameObject& o) {
    for (const auto& c : o.components()) {
        // A disabled component neither draws a hit nor blocks one behind it.
        if (!c->enabled()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const PointerTarget*>(c.get())) return true;
    }
    return false;
}

GameObject* raycastDesign(World& world, Vec2 design) {
    std::vector<Canvas*> canvases = Canvas::ordered(world);
    for (auto ci = canvases.rbegin(); ci != canvases.rend(); ++ci) {
        (*ci)->refreshLayout();
        const std::vector<UINode> nodes = (*ci)->nodes();
        // Nodes are walked backwards so that what is drawn last is hit first; layout is refreshed
        // beforehand so placements are current.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            if (!it->blocksRaycasts) continue;
            if (it->clipped && !it->clip.contains(design)) continue;
            if (!catchesPointer(*it->object)) continue;
            if (it->placement.contains(design)) return it->object;
        }
    }
    return nullptr;
}

// The nearest target at or above the hit that takes gestures now.
PointerTarget* targetAbove(GameObject* hit, bool (*wanted)(const PointerTarget&)) {
    for (GameObject* o = hit; o; o = o->transform().parent())
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && t->acceptsPointer() && wanted(*t)) return t;
    return nullptr;
}

bool anyTarget(const PointerTarget&) { return true; }
bool scrollTarget(const PointerTarget& t) { return t.scrollsOnDrag(); }

Vec2 designOf(World& world, Vec2 screen) {
    return CanvasLayout::forScreen(world.input().screenSize()).toDesign(screen);
}

}  // namespace

PointerTarget* UIEventSystem::Held::get() const {
    const std::shared_ptr<GameObject> o = object.lock();
    if (!o || !target || o->isDestroyed() || !o->activeInHierarchy()) return nullptr;
    // The component may have been destroyed on its own; only trust it while its object lists it.
    for (const auto& c : o->components())
        if (c.get() == target) return target->isDestroyed() ? nullptr : target;
    return nullptr;
}

void UIEventSystem::Update() { processFrame(); }

void UIEventSystem::OnDisable() { cancelAll(); }

void UIEventSystem::processFrame() {
    World& w = world();
    if (processedFrame_ == w.time().frameCount) return;
    // Marked before any handler runs, so a handler asking isPointerOverUI() does not process the
    // frame again.
    processedFrame_ = w.time().frameCount;
    const Input& in = w.input();
    const Vec2 d = designOf(w, in.mousePosition());
    // A target that went away (hidden, destroyed) during the gesture is out of it for good,
    // even if it comes back before the release.
    if (gestureActive_) {
        if (!pressed_.get()) pressed_.reset();
        if (!dragger_.get()) dragger_.reset();
        if (!scroller_.get()) scroller_.reset();
    }
    // Press, move, release in this order lets a press and release seen in the same frame still
    // form a complete click.
    if (in.GetMouseButtonDown()) press(d);
    if (gestureActive_ && d != lastDesign_) move(d);
    if (in.GetMouseButtonUp() && gestureActive_) release(d);
}

void UIEventSystem::press(Vec2 d) {
    // Ends a gesture whose release was never seen, so its widget is not left pressed.
    cancelAll();
    gestureActive_ = true;
    dragging_ = false;
    pressDesign_ = lastDesign_ = d;
    GameObject* hit = raycastDesign(world(), d);
    // Remembered even when nothing is hit: a drag begun off the UI stays off it for the whole
    // gesture.
    pressOnUI_ = hit != nullptr;
    if (!hit) return;
    PointerTarget* target = targetAbove(hit, anyTarget);
    PointerTarget* scroller = targetAbove(hit, scrollTarget);
    if (scroller) scroller_ = {scroller->gameObject()->weak(), scroller};
    if (!target) return;
    pressed_ = {target->gameObject()->weak(), target};
    const PointerEvent e{d, d, {0, 0}};
    // A scroll target hears of the press only when move() turns the gesture into a scroll.
    if (!target->scrollsOnDrag()) target->pointerDown(e);
    if (target->dragsFromPress()) {
        dragger_ = pressed_;
        // Setting this at once keeps move() from handing the drag to a scroll view around the
        // widget.
        dragging_ = true;
    }
}

void UIEventSystem::move(Vec2 d) {
    const Vec2 delta = d - lastDesign_;
    lastDesign_ = d;
    if (!dragging_) {
        PointerTarget* scroller = scroller_.get();
        // Measured from the press, not from the last frame, so slow drags add up: with a threshold
        // of 12, steps of 5, 10 and 14 pixels away start the scroll at 14.
        if (!scroller || glm::length(d - pressDesign_) < dragThreshold) return;
        // The gesture becomes a scroll: whatever was pressed lets go without a click.
        if (PointerTarget* p = pressed_.get(); p && p != scroller) p->pointerCancel();
        pressed_.reset();
        dragger_ = scroller_;
        dragging_ = true;
        scroller->pointerDown({pressDesign_, pressDesign_, {0, 0}});
        // Passes the whole distance since the press, so the pixels spent reaching the threshold
        // are not lost.
        scroller->pointerDrag({d, pressDesign_, d - pressDesign_});
        return;
    }
    // If the dragger has gone, dragging_ stays true and the rest of the gesture reaches nobody.
    PointerTarget* t = dragger_.get();
    if (t && t->acceptsPointer()) t->pointerDrag({d, pressDesign_, delta});
}

void UIEventSystem::release(Vec2 d) {
    const PointerEvent e{d, pressDesign_, d - lastDesign_};
    PointerTarget* t = dragging_ ? dragger_.get() : pressed_.get();
    if (t) {
        if (t->acceptsPointer())
            t->pointerUp(e, targetAbove(raycastDesign(world(), d), anyTarget) == t);
        else
            t->pointerCancel();
    }
    pressed_.reset();
    scroller_.reset();
    dragger_.reset();
    gestureActive_ = false;
    dragging_ = false;
}

void UIEventSystem::cancelAll() {
    if (PointerTarget* p = pressed_.get()) p->pointerCancel();
    // A widget that drags from the press is held in both places and must be cancelled only once.
    if (PointerTarget* t = dragger_.get(); t && t != pressed_.get()) t->pointerCancel();
    pressed_.reset();
    scroller_.reset();
    dragger_.reset();
    gestureActive_ = false;
    dragging_ = false;
}

bool UIEventSystem::isPointerOverUI() {
    processFrame();
    const Input& in = world().input();
    // In the release frame the gesture has already ended, yet the answer still comes from where it
    // began.
    if (gestureActive_ || in.GetMouseButtonUp()) return pressOnUI_;
    return raycastDesign(world(), designOf(world(), in.mousePosition())) != nullptr;
}

bool UIEventSystem::pointerOverUI() { return World::hasCurrent() && pointerOverUI(World::current()); }

bool UIEventSystem::pointerOverUI(World& world) {
    UIEventSystem* es = current(world);
    return es && es->isPointerOverUI();
}

UIEventSystem* UIEventSystem::current(World& world) { return world.FindObjectOfType<UIEventSystem>(); }

UIEventSystem& UIEventSystem::ensure(World& world) {
    if (UIEventSystem* es = current(world)) return *es;
    GameObject* o = world.CreateGameObject("EventSystem");
    // Keeps the event system alive across scene loads.
    o->DontDestroyOnLoad();
    return *o->AddComponent<UIEventSystem>();
}

GameObject* UIEventSystem::raycast(World& world, Vec2 screen) { return raycastDesign(world, designOf(world, screen)); }

PointerTarget* UIEventSystem::targetAt(World& world, Vec2 screen) {
    return targetAbove(raycast(world, screen), anyTarget);
}

}  // namespace eng
