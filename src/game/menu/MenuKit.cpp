/*
 * Builds menu widgets in code and paints their pictures into textures. node and stretched make the
 * placed objects, image and text put a graphic on them, and button, panel, toggle and slider are
 * put together from these. The painting functions make a new texture on each call, so a picture
 * used many times is better made once and shared; withCaption is the exception and draws into the
 * texture it is given. Faces meant for slicedImage have to keep their corners within its border.
 */
#include "game/menu/MenuKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace MenuKit {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

Color hex(const char* rgb) { return Color::fromHex(rgb); }

// Goes depth first in child order and returns the first match, so a nested object under an early
// child wins over a direct child that comes later. The root's own name is not tested.
GameObject* descendant(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (GameObject* c : root->transform().children()) {
        if (c->name() == name) return c;
        if (GameObject* deeper = descendant(c, name)) return deeper;
    }
    return nullptr;
}

Color withAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

Color Palette::ink() { return hex("FFF6E0"); }
Color Palette::gold() { return hex("FFD45C"); }
Color Palette::panel() { return withAlpha(hex("1E1838"), 0.94f); }
Color Palette::panelEdge() { return hex("C9A052"); }
Color Palette::red() { return hex("C8372D"); }
Color Palette::jade() { return hex("2E8B6E"); }
Color Palette::grey() { return hex("5C5A70"); }

// The position is kept in the transform and not in the rect, so code that moves a widget later
// sets its local position.
GameObject* node(eng::World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                 Vec2 pivot) {
    GameObject* o = w.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->setAnchor(anchor);
    rect->pivot = pivot;
    rect->size = size;
    o->transform().setLocalPosition(Vec3(position, 0));
    return o;
}

GameObject* stretched(eng::World& w, const std::string& name, GameObject* parent, float inset) {
    GameObject* o = w.CreateGameObject(name, parent);
    o->AddComponent<eng::UIRect>()->setStretch(inset);
    return o;
}

// catchesPresses decides whether the image takes a press or lets it through to what lies behind,
// which decoration should do.
eng::Image* image(GameObject* o, Color color, std::shared_ptr<eng::Texture> sprite, bool catchesPresses) {
    auto* img = o->AddComponent<eng::Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    img->raycastTarget = catchesPresses;
    return img;
}

eng::Image* picture(eng::World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Color color,
                    std::shared_ptr<eng::Texture> sprite) {
    return image(node(w, name, parent, Vec2(0.5f), position, size), color, std::move(sprite));
}

eng::Text* text(eng::World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                const std::string& str, int fontSize, Color color, eng::TextAnchor alignment) {
    GameObject* o = node(w, name, parent, Vec2(0.5f), position, size);
    auto* t = o->AddComponent<eng::Text>();
    t->setText(str);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->outline = true;
    t->outlineWidth = 2.5f;
    t->outlineColor = withAlpha(hex("140E22"), 0.85f);
    return t;
}

namespace {

// Rounded pictures stretch with their corners kept.
eng::Image* slicedImage(GameObject* o, std::shared_ptr<eng::Texture> sprite, bool catchesPresses) {
    // White as the tint leaves the colours painted in the texture as they are.
    eng::Image* img = image(o, Color::white(), std::move(sprite), catchesPresses);
    img->type = eng::ImageType::Sliced;
    // The outer 22 pixels on each side keep their shape and only the middle stretches. A texture
    // used here needs more than 44 pixels each way and corners no larger than 22.
    img->border = {22, 22, 22, 22};
    return img;
}

// Each channel stops at 1 and alpha is kept. Red C8 is about 0.78, so adding 0.35 gives 1 rather
// than 1.13.
Color lighter(Color c, float by) {
    return {std::min(1.0f, c.r + by), std::min(1.0f, c.g + by), std::min(1.0f, c.b + by), c.a};
}

}  // namespace

eng::Button* button(eng::World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                    const std::string& caption, Color fill, int fontSize) {
    GameObject* o = node(w, name, parent, Vec2(0.5f), position, size);
    slicedImage(o, rounded(fill, lighter(fill, 0.35f)), true);
    auto* b = o->AddComponent<eng::Button>();
    text(w, "Text", o, Vec2(0), size, caption, fontSize, Palette::ink());
    return b;
}

GameObject* panel(eng::World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* o = node(w, name, parent, Vec2(0.5f), position, size);
    // The face catches presses so that a tap on an empty part of the panel does not reach what is
    // under it.
    slicedImage(o, panelFace(Palette::panel(), Palette::panelEdge()), true);
    return o;
}

GameObject* modal(eng::World& w, const std::string& name, GameObject* parent, float dim) {
    GameObject* o = stretched(w, name, parent);
    // No sprite, just black at the given alpha over the whole parent. It takes the presses, which
    // keeps the screen behind from reacting while the modal is up.
    image(o, Color(0, 0, 0, dim), nullptr, true);
    return o;
}

eng::Toggle* toggle(eng::World& w, const std::string& name, GameObject* parent, Vec2 position,
                    const std::string& caption) {
    GameObject* o = node(w, name, parent, Vec2(0.5f), position, Vec2(300, 90));
    // Fully transparent and there only to take presses, so a tap on the caption or the gap works
    // as well as one on the box. Measured from their centres, the box spans -141 to -69 and the
    // label -55 to 145, both within the 300 wide area.
    image(o, Color(1, 1, 1, 0), nullptr, true);
    picture(w, "Background", o, Vec2(-105, 0), Vec2(72, 72), Color::white(), disc(hex("2A2440"), Palette::panelEdge()));
    eng::Image* mark = picture(w, "Checkmark", o, Vec2(-105, 0), Vec2(40, 40), Palette::gold(), disc(Color::white(), Color::white()));
    text(w, "Label", o, Vec2(45, 0), Vec2(200, 80), caption, 42, Palette::ink(), eng::TextAnchor::MiddleLeft);
    auto* t = o->AddComponent<eng::Toggle>();
    t->graphic = mark->gameObject();
    return t;
}

eng::Slider* slider(eng::World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* o = node(w, name, parent, Vec2(0.5f), position, size);
    slicedImage(o, rounded(hex("2A2440"), Palette::panelEdge()), true);
    // Fill and handle start at the left edge, the fill with no width; the slider is handed both
    // below to place them by its value.
    GameObject* fill = node(w, "Fill", o, Vec2(0, 0.5f), Vec2(0), Vec2(0, size.y));
    slicedImage(fill, rounded(Palette::gold(), hex("FFF0B0")), false);
    GameObject* handle = node(w, "Handle", o, Vec2(0, 0.5f), Vec2(0), Vec2(size.y * 1.6f, size.y * 1.6f));
    image(handle, Color::white(), disc(hex("FFF6E0"), Palette::panelEdge()));
    auto* s = o->AddComponent<eng::Slider>();
    s->fillRect = fill;
    s->handleRect = handle;
    return s;
}

std::shared_ptr<eng::Texture> rounded(Color fill, Color edge, int size, float radius) {
    auto t = eng::Texture::create(size, size);
    // The edge colour covers the whole shape and the fill goes on top, 4 pixels in from each side,
    // which leaves the border. The other order would hide the fill.
    t->fillRoundedRect(0, 0, size, size, radius, edge);
    t->fillRoundedRect(4, 4, size - 8, size - 8, radius - 3, fill);
    // A soft highlight along the top edge gives the flat shapes some depth.
    t->fillRoundedRect(6, 6, size - 12, size / 3, radius - 5, Color(1, 1, 1, 0.08f));
    return t;
}

std::shared_ptr<eng::Texture> panelFace(Color fill, Color edge) {
    // These sizes fit slicedImage: the radius of 18 lies within its 22 pixel border, and 64 - 44
    // leaves 20 pixels to stretch.
    constexpr int size = 64;
    constexpr float radius = 18;
    auto t = eng::Texture::create(size, size);
    t->fillRoundedRect(0, 0, size, size, radius, edge);
    t->fillRoundedRect(4, 4, size - 8, size - 8, radius - 3, fill);
    // The sheen ends above row 22, where the sliced middle begins: rows there are stretched.
    t->fillRoundedRect(6, 6, size - 12, 14, 7, Color(1, 1, 1, 0.06f));
    return t;
}

std::shared_ptr<eng::Texture> frame(Color edge, int size, float radius, int thickness) {
    auto t = eng::Texture::create(size, size);
    // Starts as a solid shape in the edge colour; the loop then hollows it out.
    t->fillRoundedRect(0, 0, size, size, radius, edge);
    // Clear everything inside the inner rounded rect.
    const float lo = float(thickness), hi = float(size - thickness), r = std::max(1.0f, radius - float(thickness));
    for (int y = thickness; y < size - thickness; ++y)
        for (int x = thickness; x < size - thickness; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Finds the nearest point of the core rectangle, and a pixel within r of it is inside.
            // For size 64, radius 18 and thickness 4, r is 14 and the core runs from 18 to 46:
            // pixel (4, 4) is 13.5 off both ways, 364.5 > 196, and stays; pixel (4, 32) is off one
            // way, 182.25, and is cleared. The radius may not exceed half the size, or the clamp's
            // bounds would cross.
            const float cx = std::clamp(px, lo + r, hi - r), cy = std::clamp(py, lo + r, hi - r);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) t->setPixel(x, y, Color::clear());
        }
    // Needed after setting pixels one by one; the functions here that use only the fill and
    // gradient calls do without it.
    t->markChanged();
    return t;
}

std::shared_ptr<eng::Texture> disc(Color fill, Color ring, int size) {
    auto t = eng::Texture::create(size, size);
    const float r = float(size) * 0.5f;
    // The ring is a full circle with the fill laid over it, so it has to come first. At size 64
    // the radii are 31 and about 26.2, which leaves a ring nearly 5 pixels wide; the 1 taken off
    // keeps the rim inside the texture.
    t->fillCircle(r, r, r - 1, ring);
    t->fillCircle(r, r, r * 0.82f, fill);
    return t;
}

std::shared_ptr<eng::Texture> star(Color fill, int size) {
    auto t = eng::Texture::create(size, size);
    const float c = float(size) * 0.5f, outer = c - 2, inner = outer * 0.45f;
    // Scanline fill of the five-pointed outline.
    float xs[10], ys[10];
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downward, and turns 36 degrees a point; even points are
        // tips and odd ones notches. At size 64 the first tip lies at (32, 2).
        const float a = -1.5707963f + float(i) * 3.14159265f / 5.0f;
        const float r = i % 2 ? inner : outer;
        xs[i] = c + r * std::cos(a);
        ys[i] = c + r * std::sin(a);
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool inside = false;
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Counts the outline's edges to the right of the pixel's centre; an odd count means
            // inside. j trails i and starts at 9, which closes the outline from the last point to
            // the first. The first test passes only when the two ends differ in y, so the division
            // is never by zero.
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((ys[i] > py) != (ys[j] > py) && px < (xs[j] - xs[i]) * (py - ys[i]) / (ys[j] - ys[i]) + xs[i])
                    inside = !inside;
            if (inside) t->setPixel(x, y, fill);
        }
    }
    t->markChanged();
    return t;
}

std::shared_ptr<eng::Texture> glow(Color centre, int size) {
    auto t = eng::Texture::create(size, size);
    const float r = float(size) * 0.5f;
    // The rim has the same colour at alpha 0, so the glow fades out without turning darker on the
    // way.
    t->radialGradient(r, r, r, centre, withAlpha(centre, 0));
    return t;
}

std::shared_ptr<eng::Texture> gradient(Color top, Color bottom) {
    // Four pixels of width are enough because the colour changes only from top to bottom.
    auto t = eng::Texture::create(4, 128);
    t->verticalGradient(top, bottom);
    return t;
}

// Draws into base itself and returns the same pointer, so everything else that shows this texture
// gets the caption too; pass one made for the purpose. With no caption, or while the text raster
// is not ready, base comes back as it was, and a null base gives null.
std::shared_ptr<eng::Texture> withCaption(std::shared_ptr<eng::Texture> base, const std::string& caption,
                                          int pixelSize, Color color, bool vertical) {
    if (!base || caption.empty() || !eng::TextRaster::ready()) return base;
    // One glyph a line stands the caption upright, as on a bamboo lot.
    std::string shown = caption;
    if (vertical) {
        shown.clear();
        for (size_t i = 0; i < caption.size();) {
            const unsigned char lead = static_cast<unsigned char>(caption[i]);
            // The lead byte tells how many bytes a UTF-8 character has, so none is cut in two. For
            // "上签" the leads are E4 and E7, three bytes each: the pieces start at 0 and 3 and are
            // joined by one line break.
            const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (!shown.empty()) shown += '\n';
            shown += caption.substr(i, len);
            i += len;
        }
    }
    auto glyphs = eng::TextRaster::render(shown, pixelSize, 2);
    if (!glyphs) return base;
    // Half of what is left over on each side: a base 100 wide with glyphs 60 wide puts them at x
    // 20.
    const int x = (base->width() - glyphs->width()) / 2;
    const int y = (base->height() - glyphs->height()) / 2;
    base->blit(*glyphs, x, y, color);
    base->markChanged();
    return base;
}

}  // namespace MenuKit
