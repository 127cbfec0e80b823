/*
 * Builds a full-screen page out of UI objects and tears it down again. openFor looks the key up in
 * a fixed table and hands the title and line to open, which removes an earlier page, lays out
 * background and card under one root, and attaches the component whose btnCloseClick destroys that
 * root.
 */
#include "game/platform/HostPageOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle_ui/PanelKit.h"

using PanelKit::hex;
using PanelKit::withAlpha;

// Writes title and line only on a match; for an unknown key both keep what the caller had in them.
bool HostPageOverlay::pageFor(const std::string& key, std::string& title, std::string& line) {
    struct Page {
        const char* key;
        const char* title;
        const char* line;
    };
    static const Page pages[] = {
        {"privacy", "隐私政策", "手机上这里由应用打开隐私政策页面"},
        {"agreement", "用户协议", "手机上这里由应用打开用户协议页面"},
        {"moregame", "更多游戏", "手机上这里由应用打开更多游戏页面"},
        {"share", "分享", "手机上这里会弹出分享给好友的面板"},
    };
    for (const Page& p : pages)
        if (key == p.key) {
            title = p.title;
            line = p.line;
            return true;
        }
    return false;
}

// An unknown key returns before the world is touched, so a page already open stays up.
HostPageOverlay* HostPageOverlay::openFor(eng::World& world, const std::string& key) {
    std::string title, line;
    return pageFor(key, title, line) ? open(world, title, line) : nullptr;
}

HostPageOverlay* HostPageOverlay::open(eng::World& w, const std::string& title, const std::string& line) {
    // One page at a time, as the host shows one.
    if (eng::GameObject* open = w.Find(objectName)) eng::Destroy(open);
    eng::GameObject* root = w.CreateGameObject(objectName);
    root->AddComponent<eng::Canvas>()->sortingOrder = 1000;
    eng::GameObject* bg = PanelKit::stretched(w, "bg", root);
    PanelKit::image(bg, withAlpha(hex("05040A"), 0.85f), nullptr, true);

    eng::GameObject* card = PanelKit::node(w, "plHostPage", root, eng::Vec2(0.5f, 0.5f), eng::Vec2(0, 40),
                                           eng::Vec2(860, 760));
    PanelKit::image(card, eng::Color::white(), PanelKit::roundedTexture(hex("2B2145"), hex("FFD45C")));
    PanelKit::text(w, "txtPageTitle", card, eng::Vec2(0, 270), eng::Vec2(780, 110), title, 76, hex("FFD45C"));
    PanelKit::text(w, "txtPageInfo", card, eng::Vec2(0, 90), eng::Vec2(760, 160), line, 46, hex("FFF6E0"));
    PanelKit::text(w, "txtPageNote", card, eng::Vec2(0, -60), eng::Vec2(760, 70), "（电脑版的示意页面）", 38,
                   withAlpha(hex("FFF6E0"), 0.7f));
    eng::Button* close = PanelKit::button(w, "btnClose", card, eng::Vec2(0, -250), eng::Vec2(420, 130), "关闭",
                                          hex("6B5A8E"));
    // The component sits on the root, not the card, so gameObject() in btnCloseClick is the whole
    // page with its background.
    auto* page = root->AddComponent<HostPageOverlay>();
    // The listener holds a plain pointer to the page; the button hangs under the same root, so the
    // two belong to one tree.
    close->onClick.AddListener([page] { page->btnCloseClick(); });
    return page;
}

void HostPageOverlay::btnCloseClick() { eng::Destroy(gameObject()); }
