/*
 * Shows one page of the content catalogue at a time. show() destroys the previous page's root
 * object, writes the title and builds the new page under a fresh root, as 3D models or as canvas
 * pictures. Both builders lay out a centred grid between the header and footer strips, working in
 * a design 1080 pixels wide whose height follows the screen's shape. The layout is computed once
 * per show(), so a later change of screen size takes effect with the next page shown.
 */
#include "game/content/GalleryPager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/content/ContentPalette.h"
#include "game/content/GalleryReplay.h"
#include "game/content/ModelKit.h"
#include "game/content/Turntable.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using P = ContentPalette;

namespace {

constexpr float kPitch = 16.0f;   // the camera looks down this much
constexpr float kFov = 24.0f;
constexpr float kCell = 2.0f;     // world size of one grid cell
constexpr float kHeader = 250.0f, kFooter = 210.0f;  // design pixels kept for the interface

// Box of every mesh under root, in root's local space; false when there is none.
bool meshBounds(GameObject* root, Vec3& lo, Vec3& hi) {
    // Starts inside out so that the first corner replaces both ends. With no mesh it stays that
    // way, so callers must check the result before using the box.
    lo = Vec3(1e9f);
    hi = Vec3(-1e9f);
    bool any = false;
    const eng::Mat4 toRoot = root->transform().worldToLocalMatrix();
    for (eng::MeshRenderer* r : root->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        if (!r->mesh || r->mesh->vertexCount() == 0) continue;
        Vec3 mn, mx;
        r->mesh->bounds(mn, mx);
        const eng::Mat4 m = toRoot * r->transform().localToWorldMatrix();
        // The bits of i pick the corner: i = 5 takes max x, min y and max z. All eight are
        // transformed because a rotated child can have any of them as its extreme.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
            const Vec3 p = Vec3(m * eng::Vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = true;
    }
    return any;
}

GameObject* uiNode(eng::World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = w.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->setAnchor(anchor);
    rect->size = size;
    o->transform().setLocalPosition(Vec3(position, 0));
    return o;
}

}  // namespace

void GalleryPager::Start() {
    // A page chosen through show() before Start is kept.
    if (current_ < 0) show(0);
}

void GalleryPager::next() {
    if (!pages.empty()) show((current_ + 1) % int(pages.size()));
}

void GalleryPager::previous() {
    // Adding the size first keeps the left side of % from going negative on page 0: with 5 pages,
    // (0 + 5 - 1) % 5 = 4, the last page.
    if (!pages.empty()) show((current_ + int(pages.size()) - 1) % int(pages.size()));
}

void GalleryPager::show(int page) {
    if (pages.empty()) return;
    current_ = std::clamp(page, 0, int(pages.size()) - 1);
    // Destroying the root takes the whole page with it. shown_ holds raw pointers into that tree,
    // so it is emptied in the same step.
    if (root3d_) world().Destroy(root3d_);
    if (root2d_) world().Destroy(root2d_);
    root3d_ = root2d_ = nullptr;
    shown_.clear();
    const Page& p = pages[size_t(current_)];
    if (txtPage)
        txtPage->setText(p.title + "  " + std::to_string(current_ + 1) + "/" + std::to_string(pages.size()));
    // The first entry decides for the whole page, so pictures and models shouldn't be mixed in
    // one. An empty page goes to buildModels(), which then only places the camera.
    const bool pictures = !p.entries.empty() && p.entries.front().isTexture();
    if (pictures) buildPictures(p);
    else buildModels(p);
}

void GalleryPager::buildModels(const Page& page) {
    eng::World& w = world();
    root3d_ = w.CreateGameObject("galleryModels");
    const int n = int(page.entries.size());
    const int cols = n <= 4 ? 2 : n <= 9 ? 3 : n <= 16 ? 4 : 5;
    // Integer division rounded up: 10 entries in 4 columns need (10 + 3) / 4 = 3 rows.
    const int rows = (n + cols - 1) / cols;

    const Vec2 screen = w.input().screenSize().x > 0 ? w.input().screenSize() : Vec2(1080, 1920);
    const float ratio = screen.x / screen.y;
    const float designHeight = 1080.0f / ratio;
    // Share of the screen height left for the grid: at 1080 x 1920 it is 1 - 460 / 1920, about
    // 0.76.
    const float usable = 1.0f - (kHeader + kFooter) / designHeight;
    const float rowStep = kCell * 1.12f;
    const float gridW = float(cols) * kCell * 1.04f, gridH = float(rows) * rowStep;
    const float tanHalf = std::tan(glm::radians(kFov * 0.5f));
    // The view is 2 * distance * tanHalf high and ratio times that wide, so the larger of the two
    // distances fits the grid both ways. Nine entries at 1080 x 1920 need about 20.8 for the
    // height (6.72) and 26.1 for the width (6.24), so the width decides.
    const float distance = std::max(gridH / (usable * 2 * tanHalf), gridW / (ratio * 2 * tanHalf));
    const float visibleH = 2 * distance * tanHalf;
    // The header is taller than the footer: the grid sits a little below the middle.
    const float shift = (kFooter - kHeader) * 0.5f / designHeight * visibleH;

    const eng::Quat look = eng::quatFromEuler(Vec3(kPitch, 0, 0));
    // Cells are placed along the camera's own right and up axes, so the grid's plane faces the
    // tilted camera and its rows don't shrink with distance. The camera backs off along forward
    // from the origin, the grid's middle before the shift.
    const Vec3 forward = look * Vec3(0, 0, 1), up = look * Vec3(0, 1, 0), right(1, 0, 0);
    if (camera) {
        camera->transform().setPosition(-forward * distance);
        camera->transform().setRotation(look);
    }

    // Pedestal and trim are built once here and passed to every cell.
    auto pedestalMesh = ModelKit::share(eng::MeshBuilder::cylinder(kCell * 0.36f, kCell * 0.4f, 0.12f, 10,
                                                                   P::hex("1A2244")), true);
    auto pedestalMaterial = ModelKit::lit(P::withAlpha(P::hex("6F84D8"), 0.5f), 5.0f);
    auto trimMesh = ModelKit::share(eng::MeshBuilder::torus(kCell * 0.38f, 0.025f, 28, 4, Color::white()), false);
    auto trimMaterial = ModelKit::glow(P::withAlpha(P::gold(), 0.9f));

    for (int i = 0; i < n; ++i) {
        const ContentEntry& e = page.entries[size_t(i)];
        const int r = i / cols, c = i % cols;
        const float x = (float(c) - float(cols - 1) * 0.5f) * kCell * 1.04f;
        // Row 0 is at the top: three rows sit at +1, 0 and -1 row steps.
        const float y = (float(rows - 1) * 0.5f - float(r)) * rowStep + shift;
        GameObject* cell = ModelKit::node(w, "cell" + std::to_string(i), root3d_, right * x + up * y);
        const float floorY = -kCell * 0.36f;
        ModelKit::meshObject(w, "pedestal", cell, pedestalMesh, pedestalMaterial, Vec3(0, floorY - 0.06f, 0));
        ModelKit::meshObject(w, "trim", cell, trimMesh, trimMaterial, Vec3(0, floorY, 0));

        GameObject* spin = ModelKit::node(w, "turntable", cell, Vec3(0, floorY, 0));
        auto* table = spin->AddComponent<Turntable>();
        table->degreesPerSecond = Vec3(0, 30, 0);
        // The turntable turns while the holder inside it carries the scale and offset. That keeps
        // the model's centre on the spin axis and leaves the prefab's own transform alone.
        GameObject* holder = ModelKit::node(w, "holder", spin);
        GameObject* model = e.prefab ? w.Instantiate(e.prefab, holder) : nullptr;
        if (model) {
            Vec3 lo, hi;
            // A given viewHeight wins over measuring, which suits effects without meshes; if
            // nothing can be measured, 1.5 is used. Either way the box becomes a cube around the
            // origin: 3 gives -1.5 to 1.5. Measuring must come before the holder is scaled below.
            if (e.viewHeight > 0 || !meshBounds(holder, lo, hi)) {
                const float h = e.viewHeight > 0 ? e.viewHeight : 1.5f;
                lo = Vec3(-h * 0.5f, -h * 0.5f, -h * 0.5f);
                hi = -lo;
            }
            const Vec3 size = hi - lo;
            // Scales the largest side to 0.8 of a cell, 1.6 units: a model 3.2 high gets 0.5.
            // Depth counts for only 80%, and the 0.05 floor avoids dividing by zero and caps the
            // scale at 32.
            const float fit = kCell * 0.8f / std::max({size.x, size.y, size.z * 0.8f, 0.05f});
            holder->transform().setLocalScale(Vec3(fit));
            const Vec3 centre = (lo + hi) * 0.5f;
            // The holder's position isn't affected by its own scale, so the offsets are multiplied
            // by fit here. The model's lowest point ends 0.02 above the trim.
            holder->transform().setLocalPosition(Vec3(-centre.x * fit, -lo.y * fit + 0.02f, -centre.z * fit));
            if (!e.animation.empty())
                if (auto* anim = model->GetComponentInChildren<eng::Animator>(true)) anim->Play(e.animation, 0, 0);
            if (e.replay) {
                auto* replay = cell->AddComponent<GalleryReplay>();
                replay->prefab = e.prefab;
                replay->holder = holder;
                // A weak reference, as the effect may remove itself before its replay is due.
                replay->current = model->weak();
                replay->animation = e.animation;
                replay->period = e.animation.empty() ? 1.4f : 3.0f;
            }
        }
        // The holder outlives the copies that a replay swaps under it. It is added even without a
        // prefab, so indices match the page's entries.
        shown_.push_back(holder);

        GameObject* label = ModelKit::node(w, "label", cell, Vec3(0, floorY - 0.28f, -kCell * 0.42f));
        auto* text = label->AddComponent<eng::TextMesh>();
        text->text = e.label;
        text->characterSize = kCell * 0.13f;
        text->color = P::ink();
        text->outline = true;
        GameObject* field = ModelKit::node(w, "field", cell, Vec3(0, floorY - 0.5f, -kCell * 0.42f));
        auto* small = field->AddComponent<eng::TextMesh>();
        small->text = e.name;
        small->characterSize = kCell * 0.075f;
        small->color = P::withAlpha(P::hex("A9B8E8"), 1);
    }
}

void GalleryPager::buildPictures(const Page& page) {
    eng::World& w = world();
    if (!canvas) return;
    root2d_ = w.CreateGameObject("galleryPictures", canvas);
    root2d_->AddComponent<eng::UIRect>()->setStretch(0);
    const int n = int(page.entries.size());
    const int cols = n <= 6 ? 2 : n <= 12 ? 3 : n <= 20 ? 4 : 5;
    const int rows = (n + cols - 1) / cols;
    const Vec2 screen = w.input().screenSize().x > 0 ? w.input().screenSize() : Vec2(1080, 1920);
    const float designHeight = 1080.0f * screen.y / screen.x;
    const float cellW = 1040.0f / float(cols);
    // Cells shrink when the rows would run into the footer: 12 pictures at 1080 x 1920 make 4
    // rows, which would be 399 high by width but get 1460 / 4 = 365.
    const float cellH = std::min(cellW * 1.15f, (designHeight - kHeader - kFooter) / float(rows));
    // Canvas positions are measured from its centre with y up, so the first row starts at 960 -
    // 250 = 710 on a 1920-high design.
    const float top = designHeight * 0.5f - kHeader;
    for (int i = 0; i < n; ++i) {
        const ContentEntry& e = page.entries[size_t(i)];
        const int r = i / cols, c = i % cols;
        const float x = (float(c) - float(cols - 1) * 0.5f) * cellW;
        const float y = top - cellH * (float(r) + 0.5f);
        GameObject* cell = uiNode(w, "cell" + std::to_string(i), root2d_, Vec2(0.5f), Vec2(x, y), Vec2(cellW, cellH));
        GameObject* pic = uiNode(w, "picture", cell, Vec2(0.5f), Vec2(0, cellH * 0.08f), Vec2(cellW * 0.86f, cellH * 0.7f));
        auto* image = pic->AddComponent<eng::Image>();
        image->sprite = e.texture();
        image->preserveAspect = true;
        image->raycastTarget = false;
        shown_.push_back(pic);
        GameObject* caption = uiNode(w, "caption", cell, Vec2(0.5f), Vec2(0, -cellH * 0.38f), Vec2(cellW, cellH * 0.2f));
        auto* text = caption->AddComponent<eng::Text>();
        text->setText(e.label);
        text->fontSize = int(std::clamp(cellH * 0.11f, 22.0f, 40.0f));
        text->color = P::ink();
        text->outline = true;
        text->outlineColor = P::nightDeep();
    }
}
