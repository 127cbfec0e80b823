#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UIGeometry.h"

namespace eng {

// The root of a UI tree drawn over the 3D view. Its children are laid out in design pixels
// (see UIRect); the canvas object's own transform is ignored. A Canvas below another Canvas
// is only a group of the outer one.
//
// Creating the first canvas of a world also creates the world's UIEventSystem on a
// top-level object "EventSystem" that survives scene loads.
class Canvas : public Behaviour {
public:
    // Draw order between canvases: lower first, so higher ones are on top. Ties keep
    // creation order.
    int sortingOrder = 0;

    Canvas();
    ~Canvas() override;
    void Awake() override;

    // The mapping for the world's current screen size (Input::screenSize).
    CanvasLayout layout() const;
    Vec2 designSize() const { return layout().design; }
    Vec2 designToScreen(Vec2 design) const { return layout().toScreen(design); }
    Vec2 screenToDesign(Vec2 screen) const { return layout().toDesign(screen); }

    // Applies every active layout group of the tree (rows of lists), innermost first.
    void refreshLayout();
    // Every active object of the tree in draw order: parents before children, siblings in
    // order. The canvas object itself is not included.
    std::vector<UINode> nodes() const;
    // The same walk for another design size (the UI pass draws for the framebuffer).
    std::vector<UINode> nodes(Vec2 designSize) const;

    // Active root canvases of the world in draw order.
    static std::vector<Canvas*> ordered(World& world);
    // The first root canvas in draw order of the current world, or nullptr.
    static Canvas* main();
    static Canvas* main(World& world);
    // The root canvas above an object (nullptr when it is not in a canvas).
    static Canvas* rootOf(const GameObject& object);
    // The active root canvas of the world on an object of that name, or nullptr: a look over
    // the canvases alone, for what is asked every frame (is an overlay up?).
    static Canvas* activeRootNamed(World& world, std::string_view objectName);
};

}  // namespace eng
