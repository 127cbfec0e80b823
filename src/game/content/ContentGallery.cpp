/*
 * Builds a scene for browsing the content catalogue. Camera, backdrop and sun come first, then a
 * canvas with its header, then a GalleryPager that is handed the camera, the canvas and the page
 * text. The catalogue's groups become pages in the order given, and each entry is moved into the
 * page of its group. The two buttons come last, since their click handlers need the pager.
 */
#include "game/content/ContentGallery.h"

#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/content/ContentCatalog.h"
#include "game/content/ContentPalette.h"
#include "game/content/GalleryPager.h"
#include "game/content/ModelKit.h"
#include "game/content/Painter.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using eng::World;
using P = ContentPalette;

namespace {

// The position counts from the anchor. The header's (0.5, 1) is the top centre, so its y of -110
// lies below the top edge; the buttons' (0.5, 0) is the bottom centre, so their y of 110 lies
// above the bottom edge.
GameObject* uiNode(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = w.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->setAnchor(anchor);
    rect->size = size;
    o->transform().setLocalPosition(Vec3(position, 0));
    return o;
}

eng::Text* uiText(World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                  const std::string& str, int fontSize, Color color) {
    GameObject* o = uiNode(w, name, parent, Vec2(0.5f), position, size);
    auto* t = o->AddComponent<eng::Text>();
    t->setText(str);
    t->fontSize = fontSize;
    t->color = color;
    t->outline = true;
    t->outlineColor = P::nightDeep();
    return t;
}

std::shared_ptr<eng::Texture> backdrop() {
    auto t = eng::Texture::create(64, 256);
    t->verticalGradient(P::hex("3A4A86"), P::hex("0E1226"));
    return t;
}

std::shared_ptr<eng::Texture> plate(Color top, Color bottom, Color edge) {
    auto t = eng::Texture::create(256, 112);
    Painter p(*t);
    // The plate ends at 246 of 256 across and 98 of 112 in height, which leaves a margin inside
    // the texture for its edge.
    p.plate(Painter::rect(10, 10, 236, 88, 40), top, bottom, edge, 5);
    return t;
}

eng::Button* button(World& w, const std::string& name, GameObject* parent, Vec2 position, const std::string& caption) {
    GameObject* o = uiNode(w, name, parent, Vec2(0.5f, 0), position, Vec2(360, 150));
    auto* image = o->AddComponent<eng::Image>();
    image->sprite = plate(P::hex("F0B04A"), P::hex("C9731E"), P::inkDark());
    auto* b = o->AddComponent<eng::Button>();
    uiText(w, "Text", o, Vec2(0, 6), Vec2(340, 120), caption, 54, P::ink());
    return b;
}

}  // namespace

void ContentGallery::build(World& w) {
    World::BuildScope scope(w);
    GameObject* cameraObj = w.CreateGameObject("Main Camera");
    auto* camera = cameraObj->AddComponent<eng::Camera>();
    camera->fieldOfView = 24;
    camera->farClipPlane = 600;
    camera->backgroundColor = P::hex("141A33");
    // A gradient far behind everything, carried by the camera.
    const float far = 500;
    // Height of the view at that distance plus a tenth, so that no border shows: 2 * 500 * tan(12
    // degrees) is about 212.6, times 1.1 gives 233.8. The distance must stay below the far clip
    // plane of 600, or the backdrop is cut away.
    const float h = 2 * far * std::tan(glm::radians(camera->fieldOfView * 0.5f)) * 1.1f;
    ModelKit::meshObject(w, "backdrop", cameraObj, ModelKit::share(eng::MeshBuilder::quad(h, h, Color::white()), false),
                         ModelKit::picture(backdrop()), Vec3(0, 0, far));

    GameObject* sun = w.CreateGameObject("Directional Light");
    sun->transform().setLocalEulerAngles(Vec3(42, -30, 0));
    auto* light = sun->AddComponent<eng::Light>();
    light->intensity = 0.95f;
    light->ambient = Color(0.4f, 0.42f, 0.52f, 1);

    GameObject* canvasObj = w.CreateGameObject("galleryCanvas");
    canvasObj->AddComponent<eng::Canvas>();
    GameObject* header = uiNode(w, "header", canvasObj, Vec2(0.5f, 1), Vec2(0, -110), Vec2(1020, 190));
    header->AddComponent<eng::Image>()->sprite = plate(P::hex("33447E"), P::hex("1B2347"), P::gold());
    uiText(w, "txtTitle", header, Vec2(0, 34), Vec2(980, 90), "功德 · 素材图鉴", 66, P::gold());
    eng::Text* pageText = uiText(w, "txtPage", header, Vec2(0, -44), Vec2(980, 60), "", 40, P::ink());

    auto* pager = canvasObj->AddComponent<GalleryPager>();
    pager->camera = cameraObj;
    pager->canvas = canvasObj;
    pager->txtPage = pageText;
    // Holds indexes rather than pointers, because the pages may move in memory as more are added.
    std::map<std::string, size_t> pageOf;
    for (const std::string& g : ContentCatalog::groups()) {
        pageOf[g] = pager->pages.size();
        pager->pages.push_back({g, {}});
    }
    for (ContentEntry& e : ContentCatalog::entries()) {
        auto it = pageOf.find(e.group);
        // A group that groups() does not name gets a page at the end when its first entry turns
        // up; later entries find it in the map.
        if (it == pageOf.end()) {
            it = pageOf.emplace(e.group, pager->pages.size()).first;
            pager->pages.push_back({e.group, {}});
        }
        // The move comes last because the group name is still read above.
        pager->pages[it->second].entries.push_back(std::move(e));
    }

    eng::Button* prev = button(w, "btnPrev", canvasObj, Vec2(-270, 110), "上一页");
    eng::Button* next = button(w, "btnNext", canvasObj, Vec2(270, 110), "下一页");
    // The handlers hold a raw pointer, so they must not run after the pager is gone.
    prev->onClick.AddListener([pager] { pager->previous(); });
    next->onClick.AddListener([pager] { pager->next(); });
}
