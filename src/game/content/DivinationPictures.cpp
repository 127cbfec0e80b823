/*
 * Paints the divination's pictures in code: each function hands PictureCache::get a key and a
 * callback that creates a texture and draws on it with Painter. Whatever varies between pictures,
 * the grade number or the lot's name, is part of the key. The drawn and the blank stick share
 * plate(), so they differ only in what is painted on top, and textureList() feeds lotName() into
 * lotWord() for each lot.
 */
#include "game/content/DivinationPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/content/ContentPalette.h"
#include "game/content/Painter.h"
#include "game/content/PictureCache.h"

using eng::Color;
using eng::Texture;
using eng::Vec2;
using P = ContentPalette;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The bamboo plate, with a red border and a cloud mark at the top.
void plate(Painter& p) {
    const float w = float(p.width()), h = float(p.height());
    const PaintShape outer = Painter::rect(2, 2, w - 4, h - 4, 14);
    p.fill(outer, P::hex("A8322B"));
    const PaintShape inner = Painter::rect(9, 9, w - 18, h - 18, 9);
    p.fill(inner, Painter::vertical(9, h - 9, P::hex("F2D99A"), P::hex("DDB86E")));
    // Six faint bands at equal steps from y = 30 to h - 30; on the 896-high plate they are 836 / 5
    // = 167.2 apart.
    for (int i = 0; i < 6; ++i) {
        const float y = 30 + (h - 60) * float(i) / 5.0f;
        p.fill(Painter::rect(12, y, w - 24, 3), P::withAlpha(P::hex("B89050"), 0.35f));
    }
    const Vec2 top(w * 0.5f, 46);
    // The three circles are united before the fill, so the cloud is painted as one shape.
    p.fill(Painter::unite(Painter::circle(top + Vec2(-12, 4), 11), Painter::unite(Painter::circle(top + Vec2(12, 4), 11), Painter::circle(top, 14))),
           P::hex("A8322B"));
}

}  // namespace

std::string DivinationPictures::lotName(int n) {
    static const char* digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // Clamping keeps both digit lookups inside the table: 0 is named as lot 1 and 120 as lot 99.
    n = std::clamp(n, 1, 99);
    // Tens from 10 to 19 carry no leading digit, and the empty entry at index 0 drops a zero unit:
    // 7 gives 七, 14 gives 十四, 20 gives 二十 and 35 gives 三十五.
    std::string number = n < 10 ? digits[n] : std::string(n >= 20 ? digits[n / 10] : "") + "十" + digits[n % 10];
    return "第" + number + "签";
}

std::shared_ptr<Texture> DivinationPictures::grade(int worth) {
    // Clamped before the key is built, so an out-of-range worth such as 9 shares the entry of
    // grade 3 and can't index past the four-entry tables.
    worth = std::clamp(worth, 0, 3);
    return PictureCache::get("lotGrade." + std::to_string(worth), true, [worth] {
        static const char* words[] = {"上上签", "上签", "中签", "下签"};
        static const char* bodies[] = {"E0362A", "D8582E", "2E74C8", "5E6878"};
        static const char* deeps[] = {"8E1010", "8E2A14", "16407E", "343A48"};
        auto t = Texture::create(256, 256);
        Painter p(*t);
        const Vec2 c(128, 128);
        const Color ink = P::inkDark(), body = P::hex(bodies[worth]), deep = P::hex(deeps[worth]);
        if (worth == 0) {
            for (int i = 0; i < 20; ++i) {
                // The best grade gets rays behind its seal: 20 of them start 0.314 radians apart
                // and each is 0.14 wide, so a bit less than half the circle is lit. They fade to
                // nothing at radius 128, the texture's edge.
                const float a0 = 2 * kPi * float(i) / 20.0f, a1 = a0 + 0.14f;
                p.fill(Painter::polygon({c, c + Vec2(std::cos(a0), std::sin(a0)) * 128.0f, c + Vec2(std::cos(a1), std::sin(a1)) * 128.0f}),
                       Painter::radial(c, 128, P::withAlpha(P::hex("FFE9A0"), 0.9f), P::withAlpha(P::gold(), 0)));
            }
        }
        const PaintShape seal = Painter::rect(40, 40, 176, 176, 30);
        p.shadow(seal, Vec2(0, 6), 8, Color(0, 0, 0, 0.4f));
        // Largest first: each later fill covers the middle of the one before, leaving a 3-pixel
        // ring of ink outside a 3-pixel ring of gold or silver.
        p.fill(Painter::grow(seal, 6), ink);
        p.fill(Painter::grow(seal, 3), worth <= 1 ? P::gold() : P::hex("C8D0DA"));
        p.fill(seal, Painter::vertical(40, 216, P::shade(body, 0.2f), deep));
        p.stroke(Painter::rect(54, 54, 148, 148, 18), 3, P::withAlpha(P::hex("FFF0C0"), 0.75f));
        const std::string word = words[worth];
        const Painter::Paint fill = worth <= 1 ? Painter::vertical(60, 196, P::hex("FFF6C8"), P::hex("F0B030")) : Painter::solid(P::hex("F2F6FA"));
        // Grade 0 has three characters where the others have two, hence the smaller 44 against 64.
        if (worth == 0) p.verticalText(word, 44, c, fill, 3, 150);
        else p.verticalText(word, 64, c, fill, 3, 140);
        p.sheen(seal, 0.16f);
        return t;
    });
}

std::vector<std::shared_ptr<Texture>> DivinationPictures::sxQianList() {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < 4; ++i) out.push_back(grade(i));
    return out;
}

std::shared_ptr<Texture> DivinationPictures::lotWord(const std::string& name) {
    return PictureCache::get("lotWord." + name, true, [name] {
        auto t = Texture::create(96, 896);
        Painter p(*t);
        plate(p);
        p.verticalText(name, 78, Vec2(48, 480), Painter::solid(P::hex("7A1410")), 0, 700, 1.6f);
        return t;
    });
}

std::vector<std::shared_ptr<Texture>> DivinationPictures::textureList(int count) {
    std::vector<std::shared_ptr<Texture>> out;
    // Lots count from 1, so lot i lands at index i - 1. Past 99 lotName() clamps, and further
    // entries repeat lot 99.
    for (int i = 1; i <= count; ++i) out.push_back(lotWord(lotName(i)));
    return out;
}

std::shared_ptr<Texture> DivinationPictures::blankLot() {
    return PictureCache::get("lotBlank", false, [] {
        auto t = Texture::create(96, 896);
        Painter p(*t);
        plate(p);
        p.fill(Painter::regular(Vec2(48, 470), 20, 4), P::withAlpha(P::hex("A8322B"), 0.6f));
        return t;
    });
}

std::shared_ptr<Texture> DivinationPictures::tubeLabel() {
    return PictureCache::get("tubeLabel", true, [] {
        auto t = Texture::create(256, 384);
        Painter p(*t);
        const PaintShape s = Painter::rect(10, 10, 236, 364, 20);
        p.fill(Painter::grow(s, 2), P::hex("6A1410"));
        p.fill(s, Painter::vertical(10, 374, P::hex("FBF1D6"), P::hex("E8CF98")));
        p.stroke(Painter::rect(26, 26, 204, 332, 12), 4, P::hex("B02A22"));
        p.verticalText("灵签", 120, Vec2(128, 192), Painter::solid(P::hex("B02A22")), 0, 300);
        return t;
    });
}
