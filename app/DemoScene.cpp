/*
 * Builds the demo scene in code: camera, light, floor, two turning cubes and a canvas of labels
 * with one button. registerIn builds nothing itself; it hands the world a pointer to build under
 * kName. build makes each parent before its children, because the helpers take the parent as a
 * finished object, and it adds DemoPanel last, once the button and the texts that panel points to
 * exist.
 */
#include "app/DemoScene.h"

#include "app/DemoPanel.h"
#include "app/Spinner.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using eng::World;

// Each call makes its own mesh and material, so recolouring one cube leaves the other alone. spin
// goes to the Spinner unchanged, one rate for each axis.
GameObject* cube(World& world, const char* name, Vec3 position, float size, Color color, Vec3 spin) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().setLocalPosition(position);
    auto material = eng::Material::create(eng::ShaderKind::Lit, color);
    material->SetColor("_RimColor", Color(1.0f, 0.95f, 0.75f, 1.0f));
    material->SetFloat("_RimPower", 2.5f);
    o->AddComponent<eng::MeshRenderer>(
        std::make_shared<eng::Mesh>(eng::MeshBuilder::flatShaded(eng::MeshBuilder::box({size, size, size}))), material);
    auto* spinner = o->AddComponent<Spinner>();
    spinner->degreesPerSecond = spin;
    spinner->bobHeight = 0.12f;
    return o;
}

// A UI object anchored at a point of its parent (0..1, y up), moved by offset (y up).
GameObject* uiObject(World& world, const char* name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* o = world.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->setAnchor(anchor);
    rect->size = size;
    o->transform().setLocalPosition({offset.x, offset.y, 0});
    return o;
}

// Gives the labels one common dark outline. The button's caption does not come through here, so a
// change of style in this helper leaves it as it is.
eng::Text* label(World& world, const char* name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                 const char* text, int fontSize, Color color) {
    auto* t = uiObject(world, name, parent, anchor, offset, size)->AddComponent<eng::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->outline = true;
    t->outlineColor = Color(0.25f, 0.12f, 0.05f, 1.0f);
    return t;
}

}  // namespace

void DemoScene::registerIn(World& world) { world.registerScene(kName, &DemoScene::build); }

// Looks nothing up and clears nothing first: a second call on the same world would add a second
// set of objects.
void DemoScene::build(World& world) {
    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->transform().setLocalPosition({0, 2.4f, -6.5f});
    // The aim point is 1.5 lower and 6.5 further on, which tilts the view down by about 13
    // degrees.
    camera->transform().LookAt({0, 0.9f, 0});
    auto* cam = camera->AddComponent<eng::Camera>();
    cam->backgroundColor = Color(0.16f, 0.22f, 0.38f, 1.0f);

    GameObject* sun = world.CreateGameObject("Directional Light");
    // LookAt takes a point, so these numbers act as the light's direction only while it sits at
    // the origin; a light moved elsewhere needs its target moved with it.
    sun->transform().LookAt({0.45f, -1.0f, 0.6f});
    sun->AddComponent<eng::Light>();

    GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().setLocalPosition({0, -0.6f, 0});
    floor->AddComponent<eng::MeshRenderer>(
        std::make_shared<eng::Mesh>(eng::MeshBuilder::box({40, 0.3f, 40})),
        eng::Material::create(eng::ShaderKind::Lit, Color(0.35f, 0.55f, 0.45f, 1.0f)));

    cube(world, "CubeGold", {-0.9f, 0.9f, 0.4f}, 1.3f, Color(1.0f, 0.745f, 0.318f, 1.0f), {20, 50, 0});
    cube(world, "CubeRed", {1.1f, 0.7f, -0.3f}, 0.9f, Color(0.85f, 0.25f, 0.22f, 1.0f), {-35, -70, 10});

    GameObject* canvasObject = world.CreateGameObject("Canvas");
    canvasObject->AddComponent<eng::Canvas>();

    const Color cream(1.0f, 0.97f, 0.88f, 1.0f);
    // Anchor {0.5, 1} is the middle of the canvas's top edge, and -170 moves the title down from
    // there. The others hang from the bottom edge, at 640, 400, 200 and 110 up: greeting, button,
    // clicks, host.
    label(world, "txtTitle", canvasObject, {0.5f, 1.0f}, {0, -170}, {1000, 160}, "功德 演示", 110,
          Color(1.0f, 0.86f, 0.45f, 1.0f));
    eng::Text* hello =
        label(world, "txtHello", canvasObject, {0.5f, 0.0f}, {0, 640}, {1000, 120}, "点一下按钮", 72, cream);
    eng::Text* clicks =
        label(world, "txtClicks", canvasObject, {0.5f, 0.0f}, {0, 200}, {1000, 80}, "", 44, cream);
    eng::Text* host = label(world, "txtHost", canvasObject, {0.5f, 0.0f}, {0, 110}, {1000, 70}, "", 36, cream);

    GameObject* button = uiObject(world, "btnHello", canvasObject, {0.5f, 0.0f}, {0, 400}, {560, 170});
    auto* face = button->AddComponent<eng::Image>();
    face->color = Color(0.93f, 0.42f, 0.2f, 1.0f);
    auto* btn = button->AddComponent<eng::Button>();
    GameObject* caption = world.CreateGameObject("txtLabel", button);
    // Stretched over its parent, the caption needs no size of its own when the button's changes.
    caption->AddComponent<eng::UIRect>()->setStretch();
    auto* captionText = caption->AddComponent<eng::Text>();
    captionText->setText("打个招呼");
    captionText->fontSize = 64;
    captionText->color = cream;

    // The panel's pointers are null until the four assignments below, so whatever it does with
    // them has to run after these lines.
    auto* panel = canvasObject->AddComponent<DemoPanel>();
    panel->btnHello = btn;
    panel->txtHello = hello;
    panel->txtClicks = clicks;
    panel->txtHost = host;
}
