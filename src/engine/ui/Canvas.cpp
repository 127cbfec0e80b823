/*
 * Finds canvases and flattens a UI tree into the list that is drawn. Canvases add themselves to
 * one shared list when made and leave it when destroyed, and the static lookups filter that list
 * down to the active roots of one world. nodes() walks down from the canvas object, and each child
 * works out its placement, alpha, flags and clip from its parent's finished node. refreshLayout()
 * is a separate pass that nodes() does not run, so a caller that needs fresh rows calls it first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

namespace {

// Every canvas alive, in creation order: asking for the canvases of a world must not look
// at every component of it (the drag of a finger asks every frame).
std::vector<Canvas*>& allCanvases() {
    static std::vector<Canvas*> all;
    return all;
}

// An active root canvas of the world, as FindObjectsOfType and rootOf would find it.
bool isActiveRoot(Canvas* c, const World& world) {
    // A canvas is listed from its constructor on, so its object is tested before anything that
    // needs one. The climb in rootOf comes last, after the cheaper tests.
    return c->gameObject() && &c->world() == &world && c->isActiveAndEnabled() && !c->isDestroyed() &&
           Canvas::rootOf(*c->gameObject()) == c;
}

// An inactive or destroyed object ends the descent, so nothing below it is laid out either.
void layoutDown(GameObject* o) {
    if (!o->activeSelf() || o->isDestroyed()) return;
    for (GameObject* c : o->transform().children()) layoutDown(c);
    // After the children, so that nested lists know their rows' heights.
    for (VerticalLayoutGroup* g : o->GetComponents<VerticalLayoutGroup>())
        if (g->enabled()) g->apply();
}

void walk(GameObject* o, const UINode& parent, std::vector<UINode>& out) {
    for (GameObject* child : o->transform().children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        UINode n;
        n.object = child;
        n.placement = UIRect::childPlacement(parent.placement, *child);
        n.alpha = parent.alpha;
        n.interactable = parent.interactable;
        n.blocksRaycasts = parent.blocksRaycasts;
        n.clipped = parent.clipped;
        n.clip = parent.clip;
        // The root node is given no object, so direct children of the canvas get depth 0 and their
        // children 1.
        n.depth = parent.object ? parent.depth + 1 : 0;
        if (const CanvasGroup* g = child->GetComponent<CanvasGroup>(); g && g->enabled()) {
            n.alpha *= g->alpha;
            n.interactable = n.interactable && g->interactable;
            n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
        }
        out.push_back(n);
        // A mask clips only what is below it: the object keeps its parent's clip, while its
        // children get the overlap of that clip and its bounds.
        UINode below = n;
        if (const RectMask* m = child->GetComponent<RectMask>(); m && m->enabled()) {
            const Rect r = n.placement.bounds();
            below.clip = below.clipped ? below.clip.intersect(r) : r;
            below.clipped = true;
        }
        walk(child, below, out);
    }
}

}  // namespace

Canvas::Canvas() { allCanvases().push_back(this); }

Canvas::~Canvas() {
    auto& all = allCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Canvas::Awake() { UIEventSystem::ensure(world()); }

CanvasLayout Canvas::layout() const { return CanvasLayout::forScreen(world().input().screenSize()); }

void Canvas::refreshLayout() {
    for (GameObject* c : gameObject()->transform().children()) layoutDown(c);
}

std::vector<UINode> Canvas::nodes() const { return nodes(designSize()); }

std::vector<UINode> Canvas::nodes(Vec2 designSize) const {
    std::vector<UINode> out;
    UINode root;
    root.placement = UIRect::rootPlacement(designSize);
    // walk() starts with the children, so the canvas object's own group is folded into the root
    // values here.
    if (const CanvasGroup* g = gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
        root.alpha = g->alpha;
        root.interactable = g->interactable;
        root.blocksRaycasts = g->blocksRaycasts;
    }
    walk(gameObject(), root, out);
    return out;
}

Canvas* Canvas::activeRootNamed(World& world, std::string_view objectName) {
    for (Canvas* c : allCanvases())
        if (c->gameObject() && c->gameObject()->name() == objectName && isActiveRoot(c, world)) return c;
    return nullptr;
}

std::vector<Canvas*> Canvas::ordered(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : allCanvases())
        if (isActiveRoot(c, world)) out.push_back(c);
    // The list is in creation order, and a stable sort is needed to keep that order among equal
    // values.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Canvas* Canvas::main() { return World::hasCurrent() ? main(World::current()) : nullptr; }

Canvas* Canvas::main(World& world) {
    // The front of ordered(): the lowest order, the first made among equals.
    Canvas* first = nullptr;
    // Only a strictly lower order replaces the one held, so orders 2, 0, 0 give the second canvas.
    for (Canvas* c : allCanvases())
        if (isActiveRoot(c, world) && (!first || c->sortingOrder < first->sortingOrder)) first = c;
    return first;
}

Canvas* Canvas::rootOf(const GameObject& object) {
    Canvas* found = nullptr;
    // The climb goes on past a canvas already found, so the outermost one wins.
    for (const GameObject* o = &object; o; o = o->transform().parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace eng
