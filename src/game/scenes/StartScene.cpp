/*
 * Builds the scene a run begins with: a painted night sky, the logo, a progress bar, a start
 * button and a health notice. Registering only ties the scene's name to buildStartScene, which
 * makes the objects when the world calls it. The tables, models, shared pictures and sounds are
 * not prepared during the build; loadSteps() wraps that work in functions, which are handed to
 * LoadingScene. The title hangs from the top edge and the other blocks are placed from the bottom
 * edge, so on taller screens the extra height opens up between them.
 */
#include "game/scenes/StartScene.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/content/ContentCatalog.h"
#include "game/content/sound/GameSounds.h"
#include "game/foundation/DataManager.h"
#include "game/menu/LoadingScene.h"
#include "game/menu/MenuKit.h"
#include "game/menu/ld.h"
#include "game/scenes/MainSceneParts.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using MenuKit::hex;
using MenuKit::Palette;
using MenuKit::withAlpha;

namespace {

// A night sky with a moon and a temple roof line.
std::shared_ptr<eng::Texture> backdrop() {
    // A small 9:16 picture, stretched over the whole screen. Its y grows downwards, and later
    // shapes paint over earlier ones.
    auto t = eng::Texture::create(270, 480);
    t->verticalGradient(hex("141A3A"), hex("5A3A6A"));
    for (int i = 0; i < 60; ++i) {
        // Multiples taken modulo the area scatter the stars without a random generator, so the sky
        // is the same on each start. Star 3 lands at x = 291.9 - 270 = 21.9, y = 161.1. Keeping y
        // below 260 leaves the roof, which begins at 330, free of stars.
        const float x = std::fmod(float(i) * 97.3f, 270.0f), y = std::fmod(float(i) * 53.7f, 260.0f);
        t->fillCircle(x, y, i % 7 == 0 ? 1.6f : 0.9f, withAlpha(Color::white(), 0.5f + 0.05f * float(i % 10)));
    }
    // The faint halo goes first, so that the full moon covers its middle.
    t->fillCircle(200, 90, 34, withAlpha(hex("FFF2C8"), 0.25f));
    t->fillCircle(200, 90, 26, hex("FFF2C8"));
    t->fillRect(0, 400, 270, 80, hex("1A1226"));
    t->fillRoundedRect(60, 360, 150, 50, 10, hex("1A1226"));
    for (int x = 40; x < 232; ++x) {
        const float d = std::fabs(float(x) - 135.0f) / 95.0f;
        // The roof is drawn in columns along a parabola: its ridge is at 330 for x = 135 and its
        // eaves at 370 for x = 40. The columns end at 372, overlapping the wall that starts at
        // 360, so no sky shows between them. At the eaves only 2 pixels of height remain, so a
        // wider roof needs a lower end.
        const int top = int(330 + 40 * d * d);
        t->fillRect(x, top, 1, 372 - top, hex("1A1226"));
    }
    return t;
}

// What the menu and the first battle would otherwise make while the player waits on them: the
// tables, the heroes and monsters (all made at once in a window, but the six bosses that ride
// no block, which their floor or menu makes), the pictures every screen shares, each kept once
// made, and the sounds (the tunes take longest).
std::vector<std::function<void()>> loadSteps() {
    // The steps drop what the calls return: they are made only so that the results exist before
    // they are needed. The data manager comes first.
    return {
        [] { DataManager::Instance().init(); },
        [] { ContentCatalog::playerList(); },
        [] { ContentCatalog::enemyModelList(); },
        [] {
            ContentCatalog::titleList();
            ContentCatalog::listBossTitle();
            ContentCatalog::xfList();
        },
        [] {
            ContentCatalog::bookIconList();
            ContentCatalog::weaponIconList();
            ContentCatalog::btnOpenBoxSprite();
            ContentCatalog::recordStateImage();
        },
        [] {
            ContentCatalog::sxQianList();
            ContentCatalog::textureList();
        },
        [] { prepareGameClips(); },
    };
}

}  // namespace

void registerStartScene(eng::World& world) { world.registerScene(kStartSceneName, &buildStartScene); }

void buildStartScene(eng::World& w) {
    // Opened before the first object is made and held until the function returns, so the whole
    // scene is built inside it.
    eng::World::BuildScope scope(w);
    GameObject* cameraObj = w.CreateGameObject("Main Camera");
    // The same colour as the top of the backdrop's gradient.
    cameraObj->AddComponent<eng::Camera>()->backgroundColor = hex("141A3A");

    GameObject* canvas = w.CreateGameObject("LoadingCanvas");
    canvas->AddComponent<eng::Canvas>();
    GameObject* screen = MenuKit::stretched(w, "LoadingScene", canvas);
    MenuKit::image(MenuKit::stretched(w, "background", screen), Color::white(), backdrop());

    GameObject* titleBlock = MenuKit::node(w, "title", screen, Vec2(0.5f, 1), Vec2(0, -520), Vec2(1000, 400));
    MenuKit::picture(w, "halo", titleBlock, Vec2(0, 0), Vec2(900, 500), withAlpha(hex("FFD45C"), 0.35f), MenuKit::glow(Color::white()));
    MenuKit::picture(w, "logo", titleBlock, Vec2(0, 40), Vec2(720, 360), Color::white(), MainSceneParts::titleLogo());
    MenuKit::text(w, "txtSubtitle", titleBlock, Vec2(0, -180), Vec2(1000, 80), "降妖除魔  功德无量", 56, Palette::ink());

    GameObject* progress = MenuKit::node(w, "bgProgress", screen, Vec2(0.5f, 0), Vec2(0, 420), Vec2(860, 300));
    GameObject* track = MenuKit::node(w, "track", progress, Vec2(0.5f), Vec2(0, 40), Vec2(800, 44));
    eng::Image* trackImage = MenuKit::image(track, Color::white(), MenuKit::rounded(hex("2A2440"), Palette::panelEdge()));
    trackImage->type = eng::ImageType::Sliced;
    trackImage->border = {18, 18, 18, 18};
    // Made after the track and centred on it, so it lies on top and leaves a rim of 10 at the ends
    // and 8 above and below.
    GameObject* bar = MenuKit::node(w, "barProgress", progress, Vec2(0.5f), Vec2(0, 40), Vec2(780, 28));
    eng::Image* fill = MenuKit::image(bar, Palette::gold());
    // A filled image shows progress by how much of it is drawn, from one side to the other, so the
    // bar's rectangle keeps its size.
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    MenuKit::text(w, "txtProgress", progress, Vec2(0, 110), Vec2(800, 60), "", 44, Palette::ink());
    MenuKit::text(w, "txtTips", progress, Vec2(0, -50), Vec2(860, 110), "", 36, withAlpha(Palette::ink(), 0.85f));

    eng::Button* start = MenuKit::button(w, "btnStartGame", screen, Vec2(0), Vec2(480, 140), "开始游戏", Palette::red(), 54);
    // With the anchor moved to the bottom edge, the position below counts upwards from there. The
    // button covers 160 to 300, between the health notice, which ends at 144, and the tips, which
    // start at 420 - 50 - 55 = 315.
    start->gameObject()->GetComponent<eng::UIRect>()->setAnchor(Vec2(0.5f, 0));
    start->transform().setLocalPosition(Vec3(0, 230, 0));
    MenuKit::text(w, "txtHealth", screen, Vec2(0), Vec2(1064, 120),
                  "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。", 36,
                  withAlpha(Palette::ink(), 0.6f))
        ->gameObject()->GetComponent<eng::UIRect>()->setAnchor(Vec2(0.5f, 0));
    // The chain above ends at the rectangle and keeps no pointer to the text, so it is looked up
    // by name; renaming the text means changing this line too.
    screen->Find("txtHealth")->transform().setLocalPosition(Vec3(0, 84, 0));

    // Added once the bar, the texts and the button already stand under the screen object.
    screen->AddComponent<LoadingScene>()->loadSteps = loadSteps();
    w.CreateGameObject("ld")->AddComponent<ld>();
}
