#include "game/scenes/GameScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ImpulseListener.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/battle/CameraManager.h"
#include "game/battle/Ejector.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/ExpController.h"
#include "game/battle/GameController.h"
#include "game/battle/HuluController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle/bullet.h"
#include "game/battle_ui/BattlePanels.h"
#include "game/battle_ui/BlockLabelFade.h"
#include "game/battle_ui/PanelKit.h"
#include "game/battle_ui/UIBlood.h"
#include "game/battle_ui/UIGame.h"
#include "game/content/ContentCatalog.h"
#include "game/content/PictureCache.h"
#include "game/content/sound/GameSounds.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ParticleRecycling.h"
#include "game/menu/ShowTips.h"
#include "game/platform/AndroidSdk.h"

using eng::Color;
using eng::GameObject;
using eng::Material;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Prefab;
using eng::ShaderKind;
using eng::Texture;
using eng::Vec2;
using eng::Vec3;
using eng::World;

namespace {

// Chosen by playing (a steering bot over every floor and several seeds, and by eye):
// blocks come at 3 units/s and spawn 45 units out; at 28 units/s a bullet crosses the 12
// units of starting range in under half a second, so aiming at a block is felt at once and
// a block is worn down during the three and a half seconds it spends in range. Blocks three
// seconds apart let the player break one before turning to the next and keep a round of a
// dozen blocks well under a minute; closer together the player falls behind the health
// curve, further apart the floors drag. A lane half-width of 4 keeps every block within one
// swipe on a phone held upright, with room to slip between two blocks.
constexpr GameSceneTuning kTuning{28.0f, 3.0f, -4.0f, 4.0f};

// The camera's framings, worked out for a 9:16 portrait screen with the tilts the camera
// manager gives each pose. Following the player (tilted 40 degrees down): high and far
// behind with a longer lens, so that the player stands in the bottom fifth, a block at the
// starting range of 12 is in the upper middle of the picture, and the lane reads as a lane
// from the player out to about 28 units, where the HUD begins; the whole lane width is in
// view at that range. Looking at the arriving boss (tilted 30 degrees up, the target sent
// to (0, -6, 10)): the camera sinks to half a unit above the lane, seven and a half units in
// front of the boss, with a wide lens, so that the boss stands from the bottom edge to the
// middle of the picture and the sky above holds its title. The fight (tilted 20 degrees down,
// the target at (0, 6, -8)): the player at the bottom, the boss walking in from mid-screen.
constexpr float kNameLabelScale = 1.3f;

constexpr CameraFraming kFollowFraming{Vec3(0, 15.5f, -10.0f), 45};
// The arrival's target stands at z 10 and the boss appears at EnemyManager::kBossZ: the offset
// keeps the camera seven and a half units in front of the boss wherever it appears.
constexpr CameraFraming kBossArrivalFraming{Vec3(0, 6.5f, EnemyManager::kBossZ - 7.5f - 10), 72};
constexpr CameraFraming kBossFightFraming{Vec3(0, 7.5f, -4.5f), 60};

// ---------------------------------------------------------------- colours

Color hex(const char* text) { return Color::fromHex(text); }

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// ---------------------------------------------------------------- building blocks

std::shared_ptr<Material> lit(Color color) { return Material::create(ShaderKind::Lit, color); }

GameObject* meshObject(World& w, const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* o = w.CreateGameObject(name, parent);
    o->AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// The block's look with the block's own collider and component.
Prefab blockTemplate() {
    const BlockModel look = ContentCatalog::sProp();
    return [look](World& w, GameObject* parent) {
        GameObject* root = look.prefab(w, parent);
        root->AddComponent<eng::BoxCollider>()->size = BlockModel::colliderSize();
        auto* prop = root->AddComponent<Prop>();
        prop->defaultMaterial = look.defaultMaterial;
        prop->hitMaterial = look.hitMaterial;
        // The prop's name is read from the middle of the lane: at the starting range it stands
        // about 40 design pixels high.
        if (GameObject* name = root->Find("NameText")) name->transform().setLocalScale(Vec3(kNameLabelScale));
        root->AddComponent<BlockLabelFade>();
        return root;
    };
}

Prefab bossTemplate() {
    const Prefab explosion = ContentCatalog::bossDieEffect();
    return [explosion](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("Boss", parent);
        auto* box = root->AddComponent<eng::BoxCollider>();
        // As wide as the lane and more: a boss the player could step around would walk on
        // for ever, and the next round only starts with its death.
        box->center = Vec3(0, 2.5f, 0);
        box->size = Vec3(10.5f, 7, 2.5f);
        root->AddComponent<Enemy>()->dieEffect = explosion;
        return root;
    };
}

Prefab gourdTemplate() {
    const Prefab look = ContentCatalog::HuluObject();
    return [look](World& w, GameObject* parent) {
        GameObject* o = look(w, parent);
        o->AddComponent<HuluController>();
        return o;
    };
}

Prefab bulletTemplate(int kind) {
    const Prefab look = ContentCatalog::bullet(kind);
    return [look, kind](World& w, GameObject* parent) {
        GameObject* o = look(w, parent);
        o->AddComponent<eng::SphereCollider>()->radius = 0.2f;
        o->AddComponent<bullet>()->hitEffect = GAMEOBJ(int(GAMEOBJ::hit0) + kind);
        return o;
    };
}

Prefab orbTemplate() {
    const Prefab look = ContentCatalog::exp();
    return [look](World& w, GameObject* parent) {
        GameObject* o = look(w, parent);
        o->AddComponent<ExpController>();
        return o;
    };
}

// The gun: an empty muzzle that the firing routine takes positions from.
Prefab gunTemplate() {
    return [](World& w, GameObject* parent) {
        GameObject* o = w.CreateGameObject("ejector", parent);
        o->transform().setLocalPosition(Vec3(0, 1.21f, 0.88f));
        o->AddComponent<Ejector>();
        return o;
    };
}

// The prop names over the blocks are read against the beige lane (luma about 0.59) through
// their dark outline: a grade colour darker than kLabelLuma, the purple, is lifted toward
// white until it reaches it, keeping its hue.
constexpr float kLabelLuma = 0.7f;

float luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

std::vector<Color> labelColours(std::vector<Color> levels) {
    for (Color& c : levels) {
        const float l = luma(c);
        if (l >= kLabelLuma) continue;
        const float t = (kLabelLuma - l) / (1 - l);
        c = Color(c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a);
    }
    return levels;
}

// ---------------------------------------------------------------- textures for the HUD
// Kept (PictureCache): a window paints them at the load, a headless run never.

std::shared_ptr<Texture> roundTexture(int size, Color fill, Color ring) {
    const std::string key = "hud round " + std::to_string(size) + " " + PanelKit::colourKey(fill) + " / " +
                            PanelKit::colourKey(ring);
    return PictureCache::get(key, false, [size, fill, ring] {
        auto t = Texture::create(size, size);
        const float r = float(size) * 0.5f;
        t->fillCircle(r, r, r - 1, ring);
        t->fillCircle(r, r, r * 0.82f, fill);
        return t;
    });
}

std::shared_ptr<Texture> panelTexture(Color fill) {
    return PictureCache::get("hud panel " + PanelKit::colourKey(fill), false, [fill] {
        auto t = Texture::create(64, 64);
        t->fillRoundedRect(0, 0, 64, 64, 14, fill);
        return t;
    });
}

std::shared_ptr<Texture> glowTexture(Color c) {
    return PictureCache::get("hud glow " + PanelKit::colourKey(c), false, [c] {
        auto t = Texture::create(128, 128);
        t->radialGradient(64, 64, 64, c, withAlpha(c, 0));
        return t;
    });
}

std::shared_ptr<Texture> bannerPicture(Color band, Color edge) {
    return PictureCache::get("hud banner " + PanelKit::colourKey(band) + " / " + PanelKit::colourKey(edge), false,
                             [band, edge] {
                                 auto t = Texture::create(256, 64);
                                 t->fillRoundedRect(0, 8, 256, 48, 18, edge);
                                 t->fillRoundedRect(6, 14, 244, 36, 14, band);
                                 return t;
                             });
}

// ---------------------------------------------------------------- HUD widgets

GameObject* uiNode(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   Vec2 pivot = Vec2(0.5f, 0.5f)) {
    GameObject* o = w.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->setAnchor(anchor);
    rect->pivot = pivot;
    rect->size = size;
    o->transform().setLocalPosition(Vec3(position, 0));
    return o;
}

eng::Image* uiImage(GameObject* o, Color color, std::shared_ptr<Texture> sprite = nullptr) {
    auto* image = o->AddComponent<eng::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->raycastTarget = false;
    return image;
}

eng::Text* uiText(World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                  const std::string& text, int fontSize, Color color,
                  eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter) {
    GameObject* o = uiNode(w, name, parent, Vec2(0.5f, 0.5f), position, size);
    auto* t = o->AddComponent<eng::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->outline = true;
    t->outlineColor = withAlpha(hex("1A1020"), 0.85f);
    return t;
}

GameObject* stretchedPanel(World& w, const std::string& name, GameObject* parent) {
    GameObject* o = w.CreateGameObject(name, parent);
    o->AddComponent<eng::UIRect>()->setStretch(0);
    return o;
}

// The screens that open over the battle; each starts hidden.
GameObject* buildPropChoicePanel(World& w, GameObject* canvas) {
    GameObject* panel = stretchedPanel(w, kPropChoicePanelName, canvas);
    panel->SetActive(false);
    BattlePanels::buildPropChoice(w, panel);
    return panel;
}

GameObject* buildDefeatPanel(World& w, GameObject* canvas) {
    GameObject* panel = stretchedPanel(w, kDefeatPanelName, canvas);
    panel->SetActive(false);
    BattlePanels::buildDefeat(w, panel);
    return panel;
}

GameObject* buildVictoryPanel(World& w, GameObject* canvas) {
    GameObject* panel = stretchedPanel(w, kVictoryPanelName, canvas);
    panel->SetActive(false);
    BattlePanels::buildVictory(w, panel);
    return panel;
}

void buildHud(World& w) {
    GameObject* canvas = w.CreateGameObject("UIGame");
    canvas->AddComponent<eng::Canvas>();
    const Vec2 topLeft(0, 1), topRight(1, 1), top(0.5f, 1), centre(0.5f, 0.5f);
    const Color gold = hex("FFD45C"), ink = hex("FFF6E0");
    auto panelDark = panelTexture(withAlpha(hex("1C1530"), 0.72f));
    // The top row stays readable over blocks passing behind it.
    auto panelHud = panelTexture(withAlpha(hex("1C1530"), 0.9f));

    // Full-screen red tint behind the boss warning.
    GameObject* tintObj = stretchedPanel(w, "tipBossBg", canvas);
    eng::Image* tint = uiImage(tintObj, Color(1, 0, 0, 0));

    // Title badge, its glow and the experience bar.
    eng::Image* buff = uiImage(uiNode(w, "buffLight", canvas, topLeft, Vec2(135, -150), Vec2(190, 190)),
                               Color(0.85f, 0.85f, 0.1f, 0), glowTexture(Color::white()));
    GameObject* badgeObj = uiNode(w, "titleBg", canvas, topLeft, Vec2(135, -150), Vec2(190, 190));
    const std::vector<Color> titleColors = ContentCatalog::sTitleColorList();
    eng::Image* badge = uiImage(badgeObj, titleColors[0], roundTexture(128, Color::white(), withAlpha(hex("1C1530"), 0.9f)));
    const std::vector<std::shared_ptr<Texture>> titles = ContentCatalog::titleList();
    uiImage(uiNode(w, "title", badgeObj, centre, Vec2(0), Vec2(150, 150)), Color::white(), titles[0]);

    GameObject* bar = uiNode(w, "titleExp", canvas, topLeft, Vec2(245, -150), Vec2(380, 44), Vec2(0, 0.5f));
    uiImage(bar, Color::white(), panelHud);
    GameObject* fillObj = stretchedPanel(w, "barProgress", bar);
    fillObj->GetComponent<eng::UIRect>()->setStretch(-6);
    eng::Image* fill = uiImage(fillObj, titleColors[0], panelTexture(Color::white()));
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    uiText(w, "txtGongDe", bar, Vec2(0, 54), Vec2(380, 50), "功德", 36, gold, eng::TextAnchor::MiddleLeft);
    // The run's merit at the right end of the bar's caption row, as the rival panel shows the
    // rival's; outside the bar, which goes at the last title while the merit still counts.
    eng::Text* merit = uiText(w, "txtMerit", canvas, Vec2(0), Vec2(240, 50), "0", 36, ink, eng::TextAnchor::MiddleRight);
    eng::UIRect* meritRect = merit->gameObject()->GetComponent<eng::UIRect>();
    meritRect->setAnchor(topLeft);
    meritRect->pivot = Vec2(1, 0.5f);
    merit->transform().setLocalPosition(Vec3(625, -96, 0));

    // The rival to overtake.
    GameObject* rank = uiNode(w, "PanelRank", canvas, topRight, Vec2(-40, -80), Vec2(360, 150), Vec2(1, 1));
    uiImage(rank, Color::white(), panelHud);
    uiText(w, "txtRankLabel", rank, Vec2(0, 45), Vec2(330, 48), "下一个目标", 36, withAlpha(ink, 0.8f));
    uiText(w, "txtRankName", rank, Vec2(0, 0), Vec2(340, 50), "", 38, ink);
    uiText(w, "txtRankZhanLi", rank, Vec2(0, -45), Vec2(330, 44), "0", 36, gold);

    // The boss count under the bar, inside the top row's band where no block label shows, and
    // above the boss health panel.
    eng::Text* progress = uiText(w, "txtDy", canvas, Vec2(0), Vec2(430, 50), "", 40, ink, eng::TextAnchor::MiddleLeft);
    eng::UIRect* progressRect = progress->gameObject()->GetComponent<eng::UIRect>();
    progressRect->setAnchor(topLeft);
    progressRect->pivot = Vec2(0, 0.5f);
    progress->transform().setLocalPosition(Vec3(245, -205, 0));

    // The boss warning banner slides in from the left.
    // Both banners sit above the recording button on the right edge.
    GameObject* warning = uiNode(w, "tipBoss", canvas, centre, Vec2(-1080, 560), Vec2(1080, 220));
    uiImage(warning, withAlpha(hex("5A0A14"), 0.9f), bannerPicture(hex("7A0F1E"), hex("FFB347")));
    uiText(w, "txtTipBoss", warning, Vec2(0, 0), Vec2(1000, 200), "强大的妖魔即将来袭！", 76, gold);

    // The boss introduction.
    GameObject* intro = uiNode(w, "BossTitle", canvas, centre, Vec2(0, 500), Vec2(760, 260));
    uiImage(intro, Color::white(), panelDark);
    uiImage(uiNode(w, "imageBossTitle", intro, centre, Vec2(0, 60), Vec2(700, 120)), Color::white());
    uiText(w, "txtBossName", intro, Vec2(0, -60), Vec2(720, 100), "", 76, gold);

    // The boss health panel.
    GameObject* hp = uiNode(w, "BossHp", canvas, top, Vec2(0, -240), Vec2(900, 120), Vec2(0.5f, 1));
    uiImage(hp, Color::white(), panelDark);
    uiText(w, "txtBossName", hp, Vec2(0, 28), Vec2(860, 50), "", 40, gold);
    GameObject* redObj = uiNode(w, "BooldRed", hp, centre, Vec2(0, -28), Vec2(840, 34));
    eng::Image* red = uiImage(redObj, hex("E8413C"), panelTexture(Color::white()));
    GameObject* greenObj = uiNode(w, "BooldGreed", hp, centre, Vec2(0, -28), Vec2(840, 34));
    eng::Image* green = uiImage(greenObj, hex("5BE36B"), panelTexture(Color::white()));
    for (eng::Image* layer : {red, green}) {
        layer->type = eng::ImageType::Filled;
        layer->fillMethod = eng::FillMethod::Horizontal;
    }
    hp->AddComponent<UIBlood>();

    // Tip pop-up.
    GameObject* tip = uiNode(w, "propTip", canvas, centre, Vec2(0, -260), Vec2(760, 120));
    uiImage(tip, Color::white(), panelDark);
    uiText(w, "txtTips", tip, Vec2(0, 0), Vec2(720, 110), "", 50, gold);

    GameObject* choice = buildPropChoicePanel(w, canvas);
    GameObject* defeat = buildDefeatPanel(w, canvas);
    GameObject* victory = buildVictoryPanel(w, canvas);

    auto* hud = canvas->AddComponent<UIGame>();
    hud->PanelRank = rank;
    hud->buffLight = buff;
    hud->tipBoss = warning;
    hud->tipBossBg = tint;
    hud->titleList = titles;
    hud->titleBg = badge;
    hud->PanelPropList = choice;
    hud->titleExp = bar;
    hud->sTitleColorList = titleColors;
    hud->panelGameOver = defeat;
    hud->panelWin = victory;
    hud->propTip = tip;
    hud->listBossTitle = ContentCatalog::listBossTitle();
    hud->txtDy = progress;
    hud->txtMerit = merit;
    hud->adTips = [panelDark](World& world, GameObject* parent) {
        GameObject* toast = uiNode(world, "adTips", parent, Vec2(0.5f, 0.5f), Vec2(0), Vec2(640, 100));
        uiImage(toast, Color::white(), panelDark);
        uiText(world, "txtTips", toast, Vec2(0), Vec2(600, 90), "", 44, hex("FFF6E0"));
        // The game's one kind of toast, in the battle as in the menu: three seconds on screen.
        toast->AddComponent<ShowTips>();
        return toast;
    };
}

// ---------------------------------------------------------------- the lane

void buildLane(World& w, GameObject* battle) {
    MeshBuilder ground;
    ground.add(MeshBuilder::plane(80, 120, 1, 1, hex("3F5B45")), MeshBuilder::translate(0, -0.02f, 30));
    ground.add(MeshBuilder::box(Vec3(11, 0.1f, 80), hex("A39580")), MeshBuilder::translate(0, -0.03f, 22));
    for (int i = 0; i < 16; ++i) {
        const float z = -14 + 5.0f * float(i);
        ground.add(MeshBuilder::box(Vec3(10.6f, 0.02f, 0.12f), hex("8A7D6A")), MeshBuilder::translate(0, 0.03f, z));
    }
    for (int side = -1; side <= 1; side += 2) {
        ground.add(MeshBuilder::box(Vec3(0.5f, 0.35f, 80), hex("6E6458")), MeshBuilder::translate(5.8f * float(side), 0.15f, 22));
        for (int i = 0; i < 9; ++i) {
            const float z = -10 + 8.0f * float(i);
            ground.add(MeshBuilder::box(Vec3(0.45f, 1.6f, 0.45f), hex("7A2E2A")), MeshBuilder::translate(6.6f * float(side), 0.8f, z));
            ground.add(MeshBuilder::box(Vec3(0.7f, 0.5f, 0.7f), hex("F2C14E")), MeshBuilder::translate(6.6f * float(side), 1.85f, z));
            ground.add(MeshBuilder::cone(0.75f, 1.8f + 0.4f * float(i % 3), 6, hex("2F5E3A")),
                       MeshBuilder::translate(9.5f * float(side), 0.9f, z + 3));
        }
    }
    meshObject(w, "lane", battle, ground.build(true), lit(Color::white()));

    // Far mountains and a few clouds, so that the sky over the boss is not empty.
    MeshBuilder hills;
    const float peaks[][4] = {{-60, 120, 26, 34}, {-25, 135, 30, 46}, {15, 125, 24, 30}, {50, 140, 34, 52},
                              {85, 115, 22, 28}, {-90, 110, 20, 24}, {0, 160, 40, 62}};
    for (const auto& p : peaks) {
        hills.add(MeshBuilder::cone(p[2], p[3], 7, hex("5E7A8C")), MeshBuilder::translate(p[0], p[3] * 0.5f - 1, p[1]));
        // The cap a little wider than the peak it sits on, so that the two never share a surface.
        hills.add(MeshBuilder::cone(p[2] * 0.36f, p[3] * 0.345f, 7, hex("F2F5F7")),
                  MeshBuilder::translate(p[0], p[3] * (1 - 0.1725f) - 1 + 0.3f, p[1]));
    }
    meshObject(w, "mountains", battle, hills.build(true), lit(hex("DDE6EE")));
    MeshBuilder clouds;
    const float puffs[][3] = {{-30, 38, 95}, {22, 44, 105}, {-5, 52, 120}, {45, 34, 90}, {-55, 46, 110}};
    for (const auto& c : puffs)
        for (int i = 0; i < 3; ++i)
            clouds.add(MeshBuilder::icoSphere(5.0f - float(i), 1, Color::white()),
                       MeshBuilder::place(Vec3(c[0] + 5.5f * float(i), c[1] + 0.8f * float(i % 2), c[2]), Vec3(0),
                                          Vec3(1.6f, 0.8f, 1)));
    meshObject(w, "clouds", battle, clouds.build(true), Material::create(ShaderKind::Unlit, withAlpha(hex("FFFFFF"), 1)));
}

}  // namespace

const GameSceneTuning& gameSceneTuning() { return kTuning; }

void registerGameScene(World& world) { world.registerScene(kGameSceneName, &buildGameScene); }

void buildGameScene(World& w) {
    World::BuildScope scope(w);

    // The camera's manager first: its start-up puts the run in BOSS before the controller's
    // start-up sets BEGIN.
    GameObject* cameraObj = w.CreateGameObject("Main Camera");
    cameraObj->transform().setLocalEulerAngles(Vec3(40, 0, 0));
    auto* cameraManager = cameraObj->AddComponent<CameraManager>();
    auto* camera = cameraObj->AddComponent<eng::Camera>();
    camera->fieldOfView = kFollowFraming.fieldOfView;
    camera->backgroundColor = hex("9CC7E8");
    auto* impulse = cameraObj->AddComponent<eng::ImpulseSource>();
    impulse->amplitude = 0.22f;
    impulse->duration = 0.35f;

    GameObject* controllerObj = w.CreateGameObject("GameController");
    auto* controller = controllerObj->AddComponent<GameController>();
    controller->bulletSpeed = kTuning.bulletSpeed;
    controller->playerList = ContentCatalog::playerList();

    GameObject* sun = w.CreateGameObject("Directional Light");
    sun->transform().setLocalEulerAngles(Vec3(50, -35, 0));
    sun->AddComponent<eng::Light>();

    GameObject* audioObj = w.CreateGameObject("AudioManager");
    std::vector<eng::AudioSource*> channels;
    for (int i = 0; i < 5; ++i) channels.push_back(audioObj->AddComponent<eng::AudioSource>());
    auto* audio = audioObj->AddComponent<AudioManager>();
    audio->AudioClipArray = buildBattleClips();
    // The background channel starts the battle tune as soon as the scene wakes.
    for (const auto& clip : audio->AudioClipArray)
        if (clip && clip->name() == "bgm_game") channels[0]->clip = clip;
    channels[0]->loop = true;
    channels[0]->playOnAwake = true;
    channels[0]->volume = AudioManager::switchedVolume();

    GameObject* poolObj = w.CreateGameObject("ObjectPooler");
    GameObject* parked = w.CreateGameObject("PoolHolder", poolObj);
    auto* pool = poolObj->AddComponent<ObjectPooler>();
    pool->parent = parked;
    for (int k = 0; k < 6; ++k) pool->poolList.push_back({"bullet" + std::to_string(k), bulletTemplate(k)});
    for (int k = 0; k < 6; ++k) pool->poolList.push_back({"hit" + std::to_string(k), ContentCatalog::hit(k)});
    pool->poolList.push_back({"exp", orbTemplate()});
    pool->poolList.push_back({"dieEffect", ContentCatalog::dieEffect()});

    GameObject* battle = w.CreateGameObject("Battle");
    buildLane(w, battle);

    GameObject* spawnerObj = w.CreateGameObject("EnemyManager", battle);
    auto* spawner = spawnerObj->AddComponent<EnemyManager>();
    spawner->intervalTime = kTuning.intervalTime;
    spawner->sProp = blockTemplate();
    spawner->propColorList = labelColours(ContentCatalog::propColorList());
    spawner->propEffectList = ContentCatalog::propEffectList();
    spawner->propModelList = ContentCatalog::propModelList();
    spawner->sEnemy = bossTemplate();
    spawner->showBossEffect = ContentCatalog::showBossEffect();
    spawner->enemyModelList = ContentCatalog::enemyModelList();
    spawner->enemyEffectList = ContentCatalog::enemyEffectList();
    spawner->deadMaterial = ContentCatalog::deadMaterial();
    spawner->HuluObject = gourdTemplate();

    GameObject* playerObj = w.CreateGameObject("playerController", battle);
    auto* collider = playerObj->AddComponent<eng::SphereCollider>();
    collider->center = Vec3(0, 0.8f, 0);
    collider->radius = 0.6f;
    const Prefab gun = gunTemplate();
    gun(w, playerObj);
    GameObject* lookTarget = w.CreateGameObject("cameraLookatOjb", playerObj);
    auto* player = playerObj->AddComponent<PlayerCol>();
    player->min_x = kTuning.minX;
    player->max_x = kTuning.maxX;
    player->playerEffects = ContentCatalog::playerEffects();
    player->ejectorTemplate = gun;

    cameraManager->cameraLookatOjb = lookTarget;
    cameraManager->player = playerObj;
    cameraManager->followFraming = kFollowFraming;
    cameraManager->bossArrivalFraming = kBossArrivalFraming;
    cameraManager->bossFightFraming = kBossFightFraming;
    // The rig after the player, so that it sees this frame's placement of what it follows.
    auto* rig = cameraObj->AddComponent<eng::CameraRig>();
    rig->follow = lookTarget;
    rig->offset = kFollowFraming.offset;
    rig->damping = 0.25f;
    cameraObj->AddComponent<eng::ImpulseListener>();
    cameraObj->transform().setPosition(rig->offset);

    buildHud(w);
    // The host addresses its replies to this object.
    w.CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();
}
