#include "game/battle_ui/BattlePanels.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle_ui/PanelKit.h"
#include "game/battle_ui/PanelPause.h"
#include "game/battle_ui/PanelPropThree.h"
#include "game/battle_ui/PanelWin.h"
#include "game/battle_ui/SteerHint.h"
#include "game/battle_ui/UIGameOver.h"
#include "game/content/ContentCatalog.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/UIProp.h"
#include "game/menu/MenuKit.h"

using eng::Color;
using eng::GameObject;
using eng::Texture;
using eng::Vec2;
using eng::World;
using PanelKit::hex;
using PanelKit::withAlpha;

namespace {

const Vec2 kCentre(0.5f, 0.5f);
const Color kGold = hex("FFD45C");
const Color kInk = hex("FFF6E0");
const Color kCardFill = hex("2B2145");

std::shared_ptr<Texture> cardPicture() { return PanelKit::roundedTexture(kCardFill, kGold); }

// A hand pointing up, its fingertip on the screen under a touch ring.
std::shared_ptr<Texture> handPicture() {
    auto t = Texture::create(160, 200);
    const auto hand = [&t](int d, Color c) {
        t->fillRoundedRect(62 - d, 34 - d, 30 + 2 * d, 100 + 2 * d, 15.0f + float(d), c);    // index finger
        t->fillRoundedRect(88 - d, 92 - d, 26 + 2 * d, 46 + 2 * d, 13.0f + float(d), c);     // folded fingers
        t->fillRoundedRect(108 - d, 100 - d, 24 + 2 * d, 42 + 2 * d, 12.0f + float(d), c);
        t->fillRoundedRect(34 - d, 110 - d, 30 + 2 * d, 52 + 2 * d, 15.0f + float(d), c);    // thumb
        t->fillRoundedRect(48 - d, 104 - d, 86 + 2 * d, 84 + 2 * d, 26.0f + float(d), c);    // palm
    };
    hand(5, hex("3A2A1E"));
    hand(0, hex("FFE2C4"));
    t->strokeCircle(77, 30, 24, 5, withAlpha(Color::white(), 0.8f));
    return t;
}

GameObject* dim(World& w, GameObject* parent) {
    GameObject* bg = PanelKit::stretched(w, "bg", parent);
    // Catches every press so that nothing of the battle below is touched.
    PanelKit::image(bg, Color(0, 0, 0, 0.6f), nullptr, true);
    return bg;
}

GameObject* card(World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* o = PanelKit::node(w, name, parent, kCentre, position, size);
    PanelKit::image(o, Color::white(), cardPicture());
    return o;
}

// The score block both result panels share: title picture, score, and the share beaten.
void resultFigures(World& w, GameObject* parent, float top) {
    GameObject* title = PanelKit::node(w, "title", parent, kCentre, Vec2(0, top - 130), Vec2(220, 220));
    PanelKit::image(title, Color::white());
    PanelKit::text(w, "txtZhanLiLabel", parent, Vec2(0, top - 290), Vec2(600, 60), "本局功德", 44, withAlpha(kInk, 0.8f));
    PanelKit::text(w, "txtZhanLi", parent, Vec2(0, top - 370), Vec2(700, 110), "0", 96, kGold);
    PanelKit::text(w, "txtChaoGuo", parent, Vec2(0, top - 470), Vec2(760, 70), "", 46, kInk);
}

GameObject* propCard(World& w, GameObject* props, int i) {
    const float x = (float(i) - 1) * 330;
    GameObject* o = PanelKit::node(w, "prop" + std::to_string(i), props, kCentre, Vec2(x, 0), Vec2(300, 470));
    PanelKit::image(o, Color::white(), cardPicture(), true);
    o->AddComponent<eng::Button>();

    GameObject* iconBack = PanelKit::node(w, "iconBack", o, kCentre, Vec2(0, 95), Vec2(190, 190));
    PanelKit::image(iconBack, withAlpha(hex("FFFFFF"), 0.12f), PanelKit::roundedTexture(hex("FFFFFF"), hex("FFFFFF")));
    PanelKit::image(PanelKit::node(w, "icon", o, kCentre, Vec2(0, 95), Vec2(170, 170)), Color::white());
    PanelKit::text(w, "txtName", o, Vec2(0, -40), Vec2(290, 70), "", 40, kInk);
    PanelKit::text(w, "txtInfo", o, Vec2(0, -110), Vec2(290, 60), "", 36, kGold);

    // The five-pointed star of the menu's cards, so that a prop's grade looks the same everywhere.
    GameObject* stars = PanelKit::node(w, "plStars", o, kCentre, Vec2(0, -185), Vec2(250, 44));
    const std::shared_ptr<Texture> starPicture = MenuKit::star(kGold);
    for (int s = 0; s < GameConst::PROP_LEVEL_COUNT; ++s)
        PanelKit::image(PanelKit::node(w, "star" + std::to_string(s), stars, kCentre, Vec2((float(s) - 2) * 46, 0),
                                       Vec2(42, 42)),
                        Color::white(), starPicture)
            ->type = eng::ImageType::Simple;  // drawn whole, not as a panel's nine slices

    auto* binder = o->AddComponent<UIProp>();
    binder->titleColorList = ContentCatalog::titleColorList();
    binder->bookIconList = ContentCatalog::bookIconList();
    binder->weaponIconList = ContentCatalog::weaponIconList();
    return o;
}

// Two upright bars on a dark disc ringed in gold, as the title badge is.
std::shared_ptr<Texture> pausePicture() {
    auto t = Texture::create(128, 128);
    t->fillCircle(64, 64, 63, kGold);
    t->fillCircle(64, 64, 57, withAlpha(hex("1C1530"), 0.9f));
    t->fillRoundedRect(40, 36, 17, 56, 6, kInk);
    t->fillRoundedRect(71, 36, 17, 56, 6, kInk);
    return t;
}

}  // namespace

namespace BattlePanels {

void buildPropChoice(World& w, GameObject* panel) {
    dim(w, panel);
    // A dark plate under the title, the cards and the button, as the result panels have their
    // card: the offer reads as one modal panel over the dimmed battle. It fades in with "bg".
    GameObject* plate = PanelKit::node(w, "plBack", panel, kCentre, Vec2(0, 35), Vec2(1050, 930));
    PanelKit::image(plate, withAlpha(hex("120C22"), PanelPropThree::kPlateAlpha),
                    PanelKit::roundedTexture(hex("FFFFFF"), hex("FFFFFF")));
    PanelKit::text(w, "txtChooseTitle", panel, Vec2(0, 420), Vec2(900, 110), "选择一件法宝", 76, kGold);
    GameObject* props = PanelKit::node(w, "props", panel, kCentre, Vec2(0, 60), Vec2(1000, 480));
    for (int i = 0; i < 3; ++i) propCard(w, props, i);
    eng::Button* getAll =
        PanelKit::button(w, "btnGetAll", panel, Vec2(0, -330), Vec2(520, 140), "看广告 全部领取", hex("D9822B"), 50);
    auto* choice = panel->AddComponent<PanelPropThree>();
    getAll->onClick.AddListener([choice] { choice->selectAllProp(); });
}

void buildDefeat(World& w, GameObject* panel) {
    // The texts and buttons are the sub-panels' own children, where the panel looks them up;
    // each card is a backdrop drawn first.
    GameObject* revive = PanelKit::stretched(w, "panelRevive", panel);
    dim(w, revive);
    card(w, "plCard", revive, Vec2(0, 80), Vec2(820, 900));
    PanelKit::text(w, "txtReviveTitle", revive, Vec2(0, 420), Vec2(760, 110), "是否复活", 80, kGold);
    PanelKit::text(w, "txtCountDown", revive, Vec2(0, 170), Vec2(400, 260), "5", 220, hex("FFFFFF"));
    PanelKit::text(w, "txtReviveInfo", revive, Vec2(0, -50), Vec2(740, 80), "观看广告 原地复活", 48, kInk);
    eng::Button* reviveButton =
        PanelKit::button(w, "btnRevive", revive, Vec2(0, -180), Vec2(480, 140), "复活", hex("D9822B"), 56);
    eng::Button* giveUp =
        PanelKit::button(w, "btnGiveUp", revive, Vec2(0, -310), Vec2(300, 80), "放弃", hex("5A5070"), 40);

    GameObject* results = PanelKit::stretched(w, "plResult", panel);
    dim(w, results);
    // Ends a little under the button: the results offer no video sharing, so its place below
    // stays empty.
    card(w, "plCard", results, Vec2(0, 130), Vec2(860, 960));
    PanelKit::text(w, "txtResultTitle", results, Vec2(0, 520), Vec2(760, 110), "挑战失败", 84, hex("FF8A7A"));
    resultFigures(w, results, 480);
    eng::Button* share =
        PanelKit::button(w, "btnShareVideo", results, Vec2(0, -360), Vec2(460, 130), "分享录屏", hex("4F7BF2"));
    eng::Button* back =
        PanelKit::button(w, "btnBackToMenu", results, Vec2(-200, -190), Vec2(380, 130), "返回主页", hex("6B5A8E"));
    eng::Button* again =
        PanelKit::button(w, "btnTryAgain", results, Vec2(200, -190), Vec2(380, 130), "再来一次", hex("D9822B"));

    auto* gameOver = panel->AddComponent<UIGameOver>();
    gameOver->panelRevive = revive;
    gameOver->panelGameOver = results;
    reviveButton->onClick.AddListener([gameOver] { gameOver->btnReviveClick(); });
    share->onClick.AddListener([gameOver] { gameOver->btnShareVideoClick(); });
    back->onClick.AddListener([gameOver] { gameOver->btnBackToMenu(); });
    giveUp->onClick.AddListener([gameOver] { gameOver->btnGiveUpClick(); });
    again->onClick.AddListener([gameOver] { gameOver->btnTryAgainClick(); });
}

void buildVictory(World& w, GameObject* panel) {
    dim(w, panel);
    card(w, "plCard", panel, Vec2(0, 60), Vec2(860, 1000));
    PanelKit::text(w, "txtWinTitle", panel, Vec2(0, 460), Vec2(760, 110), "降妖成功", 84, kGold);
    resultFigures(w, panel, 420);
    eng::Button* back =
        PanelKit::button(w, "btnBackToMenu", panel, Vec2(-200, -300), Vec2(380, 130), "返回主页", hex("6B5A8E"));
    eng::Button* next =
        PanelKit::button(w, "btnNextFloor", panel, Vec2(200, -300), Vec2(380, 130), "下一关", hex("D9822B"));
    auto* win = panel->AddComponent<PanelWin>();
    back->onClick.AddListener([win] { win->btnBackToMenu(); });
    next->onClick.AddListener([win] { win->btnNextFloorClick(); });
}

GameObject* buildPause(World& w, GameObject* hud) {
    // Under the rival panel, hard by the right edge: over the kerb and the pillars beside the
    // lane, right of the boss's health bar. The press area is a little larger than the picture.
    GameObject* buttonObj = PanelKit::node(w, "btnPause", hud, Vec2(1, 1), Vec2(-48, -276), Vec2(96, 96));
    PanelKit::image(buttonObj, Color(1, 1, 1, 0), nullptr, true);
    auto* pauseButton = buttonObj->AddComponent<eng::Button>();
    PanelKit::image(PanelKit::node(w, "imgPause", buttonObj, kCentre, Vec2(0), Vec2(76, 76)), Color::white(),
                    pausePicture())
        ->type = eng::ImageType::Simple;
    // Drawn before the rest of the HUD, so that the battle's panels cover it.
    buttonObj->transform().SetAsFirstSibling();

    // Over every panel of the battle and over the desktop's stand-in advert (1000), which
    // waits below it with the rest of the game.
    GameObject* root = w.CreateGameObject("PanelPause");
    root->AddComponent<eng::Canvas>()->sortingOrder = 1100;
    GameObject* panel = PanelKit::stretched(w, "plPause", root);
    dim(w, panel);
    card(w, "plCard", panel, Vec2(0, 40), Vec2(760, 660));
    PanelKit::text(w, "txtPauseTitle", panel, Vec2(0, 260), Vec2(700, 110), "游戏暂停", 80, kGold);
    eng::Button* resume =
        PanelKit::button(w, "btnContinue", panel, Vec2(0, 60), Vec2(480, 140), "继续", hex("D9822B"), 56);
    eng::Button* back =
        PanelKit::button(w, "btnBackToMenu", panel, Vec2(0, -120), Vec2(480, 130), "返回主页", hex("6B5A8E"));
    panel->SetActive(false);

    auto* pause = root->AddComponent<PanelPause>();
    pause->plPause = panel;
    pauseButton->onClick.AddListener([pause] { pause->btnPauseClick(); });
    resume->onClick.AddListener([pause] { pause->btnContinueClick(); });
    back->onClick.AddListener([pause] { pause->btnBackToMenu(); });
    return root;
}

GameObject* buildSteerHint(World& w, GameObject* hud) {
    GameObject* root = PanelKit::node(w, "SteerHint", hud, Vec2(0.5f, 0), Vec2(0, 640), Vec2(900, 400));
    GameObject* hint = PanelKit::stretched(w, "plHint", root);
    GameObject* plate = PanelKit::node(w, "imgPlate", hint, kCentre, Vec2(0, 130), Vec2(660, 100));
    PanelKit::image(plate, withAlpha(hex("120C22"), 0.6f), PanelKit::roundedTexture(hex("FFFFFF"), hex("FFFFFF")));
    PanelKit::text(w, "txtSteerHint", hint, Vec2(0, 130), Vec2(900, 80), SteerHint::kText, 52, kInk);
    GameObject* track = PanelKit::node(w, "imgTrack", hint, kCentre, Vec2(0, -30), Vec2(460, 16));
    PanelKit::image(track, withAlpha(kInk, 0.4f), PanelKit::roundedTexture(hex("FFFFFF"), hex("FFFFFF")));
    GameObject* hand = PanelKit::node(w, "imgHand", hint, kCentre, Vec2(0, -70), Vec2(150, 188));
    PanelKit::image(hand, Color::white(), handPicture());
    auto* steer = root->AddComponent<SteerHint>();
    steer->plHint = hint;
    steer->hand = hand;
    return root;
}

}  // namespace BattlePanels
