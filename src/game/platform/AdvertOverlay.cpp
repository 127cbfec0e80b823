/*
 * Plays an advert inside the game: a card with a poster, a countdown and a close button over a
 * dimmed screen. open builds the whole tree under one root object and attaches the overlay
 * component last; from then on Update runs the countdown. There are two ways out: the countdown
 * reaching zero, which delivers key through the host transport, and the close button, which
 * delivers nothing. Both set done_ and destroy the root, so only the first one counts.
 */
#include "game/platform/AdvertOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle_ui/PanelKit.h"
#include "game/content/ContentCatalog.h"

using PanelKit::hex;
using PanelKit::withAlpha;

namespace {

std::shared_ptr<eng::Texture> posterBackdrop() {
    auto t = eng::Texture::create(64, 128);
    t->verticalGradient(hex("FF9A4D"), hex("7B2A8F"));
    return t;
}

// The dark disc of radius 27 lies on a gold one of radius 31, leaving a gold rim about 4 pixels
// wide.
std::shared_ptr<eng::Texture> clockPicture() {
    auto t = eng::Texture::create(64, 64);
    t->fillCircle(32, 32, 31, withAlpha(hex("FFD45C"), 1));
    t->fillCircle(32, 32, 27, withAlpha(hex("1C1530"), 0.9f));
    return t;
}

}  // namespace

AdvertOverlay* AdvertOverlay::open(eng::World& w, const std::string& key) {
    eng::GameObject* root = w.CreateGameObject(objectName);
    // Above every panel of the game, as the host's advert covers the whole app.
    root->AddComponent<eng::Canvas>()->sortingOrder = 1000;

    // The dimmed backdrop takes every press, so nothing below is touched while the advert runs.
    eng::GameObject* bg = PanelKit::stretched(w, "bg", root);
    PanelKit::image(bg, withAlpha(hex("05040A"), 0.92f), nullptr, true);

    eng::GameObject* card = PanelKit::node(w, "plAdvert", root, eng::Vec2(0.5f, 0.5f), eng::Vec2(0, 40),
                                           eng::Vec2(900, 1360));
    PanelKit::image(card, eng::Color::white(), PanelKit::roundedTexture(hex("2B2145"), hex("FFD45C")));

    // The advert itself: a poster of the game's own highest title on a sunset sky.
    eng::GameObject* art = PanelKit::node(w, "imgAdArt", card, eng::Vec2(0.5f, 0.5f), eng::Vec2(0, 190),
                                          eng::Vec2(820, 820));
    PanelKit::image(art, eng::Color::white(), posterBackdrop());
    // An empty title list leaves the poster without a badge, since back() must not be called on an
    // empty vector.
    const auto badges = ContentCatalog::titleList();
    if (!badges.empty())
        PanelKit::image(PanelKit::node(w, "imgAdBadge", art, eng::Vec2(0.5f, 0.5f), eng::Vec2(0, 90),
                                       eng::Vec2(420, 420)),
                        eng::Color::white(), badges.back());
    PanelKit::text(w, "txtAdSlogan", art, eng::Vec2(0, -200), eng::Vec2(780, 110), "仙途漫漫 功德无量", 72,
                   hex("FFF6E0"));
    PanelKit::text(w, "txtAdSub", art, eng::Vec2(0, -300), eng::Vec2(780, 70), "降妖除魔 一剑飞升", 46,
                   hex("FFE3A3"));

    // The tag every advert carries, and the seconds left in a round badge.
    eng::GameObject* tag = PanelKit::node(w, "imgAdTag", card, eng::Vec2(0.5f, 0.5f), eng::Vec2(-340, 600),
                                          eng::Vec2(140, 64));
    PanelKit::image(tag, eng::Color::white(), PanelKit::roundedTexture(withAlpha(hex("000000"), 0.55f),
                                                                       withAlpha(hex("FFFFFF"), 0.6f)));
    PanelKit::text(w, "txtAdTitle", tag, eng::Vec2(0, 0), eng::Vec2(140, 64), "广告", 38, hex("FFFFFF"));
    eng::GameObject* clock = PanelKit::node(w, "imgAdClock", card, eng::Vec2(0.5f, 0.5f), eng::Vec2(340, 600),
                                            eng::Vec2(110, 110));
    PanelKit::image(clock, eng::Color::white(), clockPicture());
    // Same centre and size as the clock badge, so the number sits inside it. It stays empty until
    // showRemaining fills it below.
    eng::Text* count = PanelKit::text(w, "txtAdCountDown", card, eng::Vec2(340, 600), eng::Vec2(110, 110), "", 56,
                                      hex("FFFFFF"));

    PanelKit::text(w, "txtAdInfo", card, eng::Vec2(0, -310), eng::Vec2(820, 80), "看完广告即可领取奖励", 48,
                   hex("FFF6E0"));
    eng::Button* close = PanelKit::button(w, "btnClose", card, eng::Vec2(0, -500), eng::Vec2(420, 130), "关闭",
                                          hex("6B5A8E"));

    auto* overlay = root->AddComponent<AdvertOverlay>();
    // The key and the label are set before open returns, so they are in place for the first
    // Update, and showRemaining puts up the starting number without waiting for it.
    overlay->key = key;
    overlay->txtAdCountDown = count;
    overlay->showRemaining();
    close->onClick.AddListener([overlay] { overlay->btnCloseClick(); });
    return overlay;
}

// Rounded up, so 4.2 seconds left reads 5 and the 0 comes only when the time is up. The clamp
// keeps a long last frame from showing a negative number.
void AdvertOverlay::showRemaining() {
    if (txtAdCountDown) txtAdCountDown->setText(std::to_string(int(std::ceil(std::max(remaining, 0.0f)))));
}

void AdvertOverlay::Update() {
    if (done_) return;
    remaining -= world().time().deltaTime;
    showRemaining();
    if (remaining > 0) return;
    // Raised before delivering, so a close click that comes before the object is gone finds the
    // advert finished.
    done_ = true;
    eng::HostTransport::deliver(key);
    eng::Destroy(gameObject());
}

// Leaving early: the key is not delivered, and the flag keeps a later Update from delivering it.
void AdvertOverlay::btnCloseClick() {
    if (done_) return;
    done_ = true;
    eng::Destroy(gameObject());
}
