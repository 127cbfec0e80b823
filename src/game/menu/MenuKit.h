#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Texture;
class Toggle;
class World;
}  // namespace eng

// The widget shapes the menu screens are built from, in design pixels (1080 wide). A
// position is the pivot's offset from the anchor point in the parent's rect, y up.
namespace MenuKit {

// The palette of the menu screens: night-blue panels, parchment text, temple gold.
struct Palette {
    static eng::Color ink();        // text on dark panels
    static eng::Color gold();       // headings, figures
    static eng::Color panel();      // dark panel fill
    static eng::Color panelEdge();  // panel border
    static eng::Color red();        // primary buttons
    static eng::Color jade();       // secondary buttons
    static eng::Color grey();       // disabled and back buttons
};

eng::GameObject* node(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size, eng::Vec2 pivot = eng::Vec2(0.5f, 0.5f));
// Fills the parent's rect, inset by the given pixels.
eng::GameObject* stretched(eng::World& w, const std::string& name, eng::GameObject* parent, float inset = 0);
// A picture or a tinted quad on o. It catches presses only when asked (a modal backdrop does).
eng::Image* image(eng::GameObject* o, eng::Color color, std::shared_ptr<eng::Texture> sprite = nullptr,
                  bool catchesPresses = false);
// A node with an image, centred on its anchor.
eng::Image* picture(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                    eng::Vec2 size, eng::Color color, std::shared_ptr<eng::Texture> sprite = nullptr);
eng::Text* text(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                eng::Vec2 size, const std::string& str, int fontSize, eng::Color color,
                eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);
// A rounded button with its caption in the child "Text".
eng::Button* button(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                    eng::Vec2 size, const std::string& caption, eng::Color fill, int fontSize = 46);
// A dark rounded panel with a gold edge.
eng::GameObject* panel(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                       eng::Vec2 size);
// A full-screen dimmed backdrop that swallows presses, so the screen below cannot be used.
eng::GameObject* modal(eng::World& w, const std::string& name, eng::GameObject* parent, float dim = 0.65f);
// A round check box with a caption on its right; the check mark is the child "Checkmark".
eng::Toggle* toggle(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                    const std::string& caption);
// A horizontal slider with a filled track ("Fill") and a round handle ("Handle").
eng::Slider* slider(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                    eng::Vec2 size);

// Pictures drawn in code.
std::shared_ptr<eng::Texture> rounded(eng::Color fill, eng::Color edge, int size = 64, float radius = 18);
// The face of a panel or card: like rounded, but its sheen stays inside the top corners'
// slice, so a tall panel drawn sliced reads as one even surface.
std::shared_ptr<eng::Texture> panelFace(eng::Color fill, eng::Color edge);
// A rounded outline with a clear inside (a selection frame).
std::shared_ptr<eng::Texture> frame(eng::Color edge, int size = 64, float radius = 18, int thickness = 6);
std::shared_ptr<eng::Texture> disc(eng::Color fill, eng::Color ring, int size = 96);
std::shared_ptr<eng::Texture> star(eng::Color fill, int size = 64);
std::shared_ptr<eng::Texture> glow(eng::Color centre, int size = 128);
std::shared_ptr<eng::Texture> gradient(eng::Color top, eng::Color bottom);
// A picture with a text on it when the fonts are up (a window run); the plain picture
// otherwise (headless runs draw nothing).
std::shared_ptr<eng::Texture> withCaption(std::shared_ptr<eng::Texture> base, const std::string& caption,
                                          int pixelSize, eng::Color color, bool vertical = false);

// The first object named so below root, depth first, inactive ones included; nullptr if none.
eng::GameObject* descendant(eng::GameObject* root, const std::string& name);

eng::Color hex(const char* rgb);
eng::Color withAlpha(eng::Color c, float alpha);

}  // namespace MenuKit
