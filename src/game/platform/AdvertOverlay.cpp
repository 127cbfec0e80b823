#include "game/platform/AdvertOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle_ui/PanelKit.h"

using PanelKit::hex;
using PanelKit::withAlpha;

AdvertOverlay* AdvertOverlay::open(eng::World& w, const std::string& key) {
    eng::GameObject* root = w.CreateGameObject(objectName);
    // Above every panel of the game, as the host's advert covers the whole app.
    root->AddComponent<eng::Canvas>()->sortingOrder = 1000;

    // The dimmed backdrop takes every press, so nothing below is touched while the advert runs.
    eng::GameObject* bg = PanelKit::stretched(w, "bg", root);
    PanelKit::image(bg, withAlpha(hex("05040A"), 0.92f), nullptr, true);

    eng::GameObject* card = PanelKit::node(w, "plAdvert", root, eng::Vec2(0.5f, 0.5f), eng::Vec2(0, 60),
                                           eng::Vec2(860, 1100));
    PanelKit::image(card, eng::Color::white(), PanelKit::roundedTexture(hex("2B2145"), hex("FFD45C")));
    PanelKit::text(w, "txtAdTitle", card, eng::Vec2(0, 420), eng::Vec2(800, 110), "广告", 84, hex("FFD45C"));
    PanelKit::text(w, "txtAdInfo", card, eng::Vec2(0, 120), eng::Vec2(760, 260), "看完广告即可领取奖励", 56,
                   hex("FFF6E0"));
    eng::Text* count = PanelKit::text(w, "txtAdCountDown", card, eng::Vec2(0, -170), eng::Vec2(300, 200), "", 140,
                                      hex("FFFFFF"));
    eng::Button* close = PanelKit::button(w, "btnClose", card, eng::Vec2(0, -430), eng::Vec2(420, 130), "关闭",
                                          hex("6B5A8E"));

    auto* overlay = root->AddComponent<AdvertOverlay>();
    overlay->key = key;
    overlay->txtAdCountDown = count;
    overlay->showRemaining();
    close->onClick.AddListener([overlay] { overlay->btnCloseClick(); });
    return overlay;
}

void AdvertOverlay::showRemaining() {
    if (txtAdCountDown) txtAdCountDown->setText(std::to_string(int(std::ceil(std::max(remaining, 0.0f)))));
}

void AdvertOverlay::Update() {
    if (done_) return;
    remaining -= world().time().deltaTime;
    showRemaining();
    if (remaining > 0) return;
    done_ = true;
    eng::HostTransport::deliver(key);
    eng::Destroy(gameObject());
}

void AdvertOverlay::btnCloseClick() {
    if (done_) return;
    done_ = true;
    eng::Destroy(gameObject());
}
