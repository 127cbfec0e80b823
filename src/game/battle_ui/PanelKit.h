#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class Texture;
class World;
}  // namespace eng

// The few widget shapes the battle's panels and the stand-in advert are built from, in design
// pixels (1080 wide). Positions are the pivot's offset from the anchor point, y up.
namespace PanelKit {

eng::GameObject* node(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size);
// Fills the parent rect.
eng::GameObject* stretched(eng::World& w, const std::string& name, eng::GameObject* parent);
// A picture or a tinted quad on o; it catches presses only when asked.
eng::Image* image(eng::GameObject* o, eng::Color color, std::shared_ptr<eng::Texture> sprite = nullptr,
                  bool catchesPresses = false);
eng::Text* text(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                eng::Vec2 size, const std::string& str, int fontSize, eng::Color color);
// A rounded button with a centred caption (the child "txtLabel").
eng::Button* button(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                    eng::Vec2 size, const std::string& caption, eng::Color fill, int fontSize = 48);

// A rounded rectangle filled with one colour, for sliced panels and buttons: one picture for
// every panel that asks for the same colours, painted where nothing draws only when looked at
// (PictureCache).
std::shared_ptr<eng::Texture> roundedTexture(eng::Color fill, eng::Color edge);
// Text naming a colour exactly, for the keys of kept pictures.
std::string colourKey(eng::Color c);
eng::Color hex(const char* rgb);
eng::Color withAlpha(eng::Color c, float alpha);

}  // namespace PanelKit
