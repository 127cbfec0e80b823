/*
 * Builds the basic widgets that the battle panels are put together from: placed or stretched
 * nodes, pictures, outlined texts and buttons. Texts and buttons start from a centre-anchored
 * node, and a button adds a rounded picture and a caption to it. The rounded pictures come from a
 * cache keyed by their colours.
 */
#include "game/battle_ui/PanelKit.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/content/PictureCache.h"

namespace PanelKit {

eng::Color hex(const char* rgb) { return eng::Color::fromHex(rgb); }

eng::Color withAlpha(eng::Color c, float alpha) {
    c.a = alpha;
    return c;
}

// The position is an offset from the anchor: the pause button's anchor (1, 1) with (-48, -276)
// lies 48 left of and 276 below the top right corner.
eng::GameObject* node(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* o = w.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->setAnchor(anchor);
    rect->size = size;
    o->transform().setLocalPosition(eng::Vec3(position, 0));
    return o;
}

eng::GameObject* stretched(eng::World& w, const std::string& name, eng::GameObject* parent) {
    eng::GameObject* o = w.CreateGameObject(name, parent);
    o->AddComponent<eng::UIRect>()->setStretch(0);
    return o;
}

eng::Image* image(eng::GameObject* o, eng::Color color, std::shared_ptr<eng::Texture> sprite, bool catchesPresses) {
    auto* img = o->AddComponent<eng::Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    img->raycastTarget = catchesPresses;
    // A picture with a sprite becomes nine-sliced here, so a caller that wants it drawn whole must
    // set the type to Simple afterwards, as the prop cards do with their stars.
    if (img->sprite) {
        img->type = eng::ImageType::Sliced;
        // Wider than the corner radius of 20 in roundedTexture, so the curves stay out of the
        // stretched parts; of its 64 pixels, 20 are left in the middle.
        img->border = {22, 22, 22, 22};
    }
    return img;
}

eng::Text* text(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size,
                const std::string& str, int fontSize, eng::Color color) {
    eng::GameObject* o = node(w, name, parent, eng::Vec2(0.5f, 0.5f), position, size);
    auto* t = o->AddComponent<eng::Text>();
    t->setText(str);
    t->fontSize = fontSize;
    t->color = color;
    t->outline = true;
    t->outlineColor = withAlpha(hex("1A1020"), 0.85f);
    return t;
}

eng::Button* button(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                    eng::Vec2 size, const std::string& caption, eng::Color fill, int fontSize) {
    eng::GameObject* o = node(w, name, parent, eng::Vec2(0.5f, 0.5f), position, size);
    // The picture must catch presses, which image leaves to its caller to ask for.
    image(o, eng::Color::white(), roundedTexture(fill, withAlpha(hex("FFF2C8"), 1)), true);
    auto* b = o->AddComponent<eng::Button>();
    text(w, "txtLabel", o, eng::Vec2(0, 0), size, caption, fontSize, hex("FFFFFF"));
    return b;
}

std::string colourKey(eng::Color c) {
    char key[96];
    // Nine significant digits tell any two different floats apart, so close colours do not share a
    // key.
    std::snprintf(key, sizeof key, "%.9g %.9g %.9g %.9g", c.r, c.g, c.b, c.a);
    return key;
}

std::shared_ptr<eng::Texture> roundedTexture(eng::Color fill, eng::Color edge) {
    return PictureCache::get("rounded " + colourKey(fill) + " / " + colourKey(edge), false, [fill, edge] {
        auto t = eng::Texture::create(64, 64);
        t->fillRoundedRect(0, 0, 64, 64, 20, edge);
        // Inset by 4 on each side, which leaves the edge colour showing as a 4 pixel rim.
        t->fillRoundedRect(4, 4, 56, 56, 17, fill);
        return t;
    });
}

}  // namespace PanelKit
