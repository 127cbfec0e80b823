// The screens of the menu canvas, with their buttons bound to the menu classes' handlers.
// Buttons keep the names their screens look up; the others are named after their handler.
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/MeshBuilder.h"
#include "game/content/ContentCatalog.h"
#include "game/content/ModelKit.h"
#include "game/content/DivinationPictures.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/UIProp.h"
#include "game/menu/ChestShow.h"
#include "game/menu/LandscapeColumn.h"
#include "game/menu/MainUI.h"
#include "game/menu/MenuKit.h"
#include "game/menu/PanelChouQian.h"
#include "game/menu/PanelDivine.h"
#include "game/menu/PanelLevel.h"
#include "game/menu/PanelOpenBaoxiang.h"
#include "game/menu/PanelSetting.h"
#include "game/menu/RankManager.h"
#include "game/menu/RankScrollView.h"
#include "game/scenes/MainSceneBackKey.h"
#include "game/scenes/MainSceneParts.h"

namespace MainSceneParts {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using eng::World;
using MenuKit::hex;
using MenuKit::Palette;
using MenuKit::withAlpha;

namespace {

// Builds the menu canvas screen by screen and wires its buttons to their handlers. buildScreens is
// the way in: it makes the menu first, because the MainUI component created there is used by the
// chest overlay and the age notice, then the other screens, and at the end hands them to MainUI
// and to the back key. A typical builder makes its objects, adds the controlling component, fills
// its fields and binds the buttons. The handlers hold plain pointers, so a component has to exist
// before its buttons are bound. Every screen but the menu is left inactive.
const Vec2 kTop(0.5f, 1), kBottom(0.5f, 0), kCentre(0.5f, 0.5f), kTopLeft(0, 1), kTopRight(1, 1);

// Takes any callable and returns the same button, so a call can be chained. The lambdas passed in
// capture component pointers by value: the pointer must already be set when the lambda is written,
// not just when the button is pressed.
template <class F>
eng::Button* bind(eng::Button* button, F handler) {
    button->onClick.AddListener(handler);
    return button;
}

// A round icon button with a caption under it, for the menu's side columns.
// A dark plate under a side button's caption: the columns stand over the shrine's lanterns
// and pillars, which a bare caption runs into, the more so in a window wider than a phone.
GameObject* captionPlate(World& w, GameObject* parent, Vec2 position, const std::string& caption, float width = 0) {
    // With no width given, the plate is sized from the caption. Bytes of the form 10xxxxxx
    // continue a UTF-8 character and are skipped, so a Chinese character of three bytes counts
    // once: "更多游戏" is 12 bytes but 4 characters.
    if (width <= 0) {
        int characters = 0;
        for (unsigned char c : caption) characters += (c & 0xC0) != 0x80;
        // 36 is the font size roundButton gives its captions, so a full-width character takes
        // about that much, and 24 is the margin of both sides together. Four characters give 36 *
        // 4 + 24 = 168. A change of the caption's font size has to be made here too.
        width = 36.0f * float(characters) + 24;
    }
    GameObject* plate = MenuKit::node(w, "TextPlate", parent, kCentre, position, Vec2(width, 46));
    eng::Image* look = MenuKit::image(plate, Color::white(), MenuKit::rounded(withAlpha(hex("140E22"), 0.62f),
                                                                            withAlpha(hex("140E22"), 0.62f), 48, 20));
    // Slicing keeps the 20-unit corners in shape while the middle stretches, so one small texture
    // serves plates of different widths.
    look->type = eng::ImageType::Sliced;
    look->border = {20, 20, 20, 20};
    return plate;
}

// Puts the button together from children with fixed names: "Icon", "Glyph" and "Text". buildMenu
// looks "Glyph" up again to change its size, so these names can't be changed here alone. The click
// handler is left to the caller.
eng::Button* roundButton(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                         const std::string& glyph, const std::string& caption, Color fill) {
    GameObject* o = MenuKit::node(w, name, parent, anchor, position, Vec2(140, 170));
    // The image is wholly transparent and is there to take presses: it makes the full 140 by 170
    // area, disc and caption together, one target.
    MenuKit::image(o, Color(1, 1, 1, 0), nullptr, true);
    MenuKit::picture(w, "Icon", o, Vec2(0, 20), Vec2(124, 124), Color::white(), MenuKit::disc(fill, Palette::panelEdge()));
    MenuKit::text(w, "Glyph", o, Vec2(0, 20), Vec2(120, 110), glyph, 54, Palette::ink());
    // The plate is added before the caption's text and at the same position, so that the text
    // comes after it among the children and is not covered by it.
    captionPlate(w, o, Vec2(0, -64), caption);
    MenuKit::text(w, "Text", o, Vec2(0, -64), Vec2(190, 48), caption, 36, Palette::ink());
    return o->AddComponent<eng::Button>();
}

// Every heading gets the name "txtHeading". Screens that need one at the top edge find it again by
// that name and move it, so a second heading directly under the same parent would make the lookup
// ambiguous.
eng::Text* heading(World& w, GameObject* parent, Vec2 position, const std::string& str, int size = 64) {
    return MenuKit::text(w, "txtHeading", parent, position, Vec2(900, 90), str, size, Palette::gold());
}

// ---------------------------------------------------------------- main menu

GameObject* buildMenu(World& w, GameObject* canvas, MainUI*& ui) {
    // The tree is built first and MainUI is added to its root near the end. The ui parameter is a
    // reference to the caller's pointer and stays unset until then, so nothing above that point
    // may use it.
    GameObject* menu = MenuKit::stretched(w, "MainUI", canvas);

    // The best title: its badge large enough to make out, its name on a ribbon below.
    GameObject* avatar = MenuKit::node(w, "avator", menu, kTopLeft, Vec2(140, -140), Vec2(230, 230));
    MenuKit::image(avatar, Color::white(), MenuKit::disc(hex("2A2440"), Palette::panelEdge(), 128));
    // The badge is given no texture here, and the ribbon's text below starts empty: which title is
    // shown is not decided while the screen is built.
    MenuKit::picture(w, "title", avatar, Vec2(0, 4), Vec2(240, 240), Color::white());
    GameObject* ribbon = MenuKit::node(w, "titleRibbon", avatar, kCentre, Vec2(0, -118), Vec2(190, 62));
    eng::Image* ribbonFace = MenuKit::image(ribbon, Color::white(), MenuKit::rounded(Palette::red(), Palette::panelEdge(), 64, 24));
    ribbonFace->type = eng::ImageType::Sliced;
    ribbonFace->border = {22, 22, 22, 22};
    MenuKit::text(w, "txtTitleName", ribbon, Vec2(0, 2), Vec2(180, 56), "", 44, Palette::gold());
    GameObject* info = MenuKit::panel(w, "levelInfo", menu, Vec2(0), Vec2(520, 100));
    // MenuKit::panel takes no anchor, so the anchor is set afterwards and the position given
    // again, now measured from the top left corner: 540 to the right and 140 down. The same two
    // steps return below for each button or panel that hangs on an edge.
    info->GetComponent<eng::UIRect>()->setAnchor(kTopLeft);
    info->transform().setLocalPosition(Vec3(540, -140, 0));
    // The line of text is only for show, so its panel lets presses through.
    info->GetComponent<eng::Image>()->raycastTarget = false;
    MenuKit::text(w, "txtLevel", info, Vec2(0), Vec2(500, 90), "正在挑战第一层", 44, Palette::gold());
    GameObject* logo = MenuKit::node(w, "logo", menu, kTop, Vec2(0, -335), Vec2(560, 280));
    MenuKit::picture(w, "logoGlow", logo, Vec2(0), Vec2(760, 420), withAlpha(hex("FFD45C"), 0.45f), MenuKit::glow(Color::white()));
    MenuKit::picture(w, "logoPlaque", logo, Vec2(0), Vec2(560, 280), Color::white(), titleLogo());
    MenuKit::text(w, "txtGameName", logo, Vec2(0, -138), Vec2(700, 70), "斩妖除魔 · 积攒功德", 44, hex("FFE9B0"));

    // Right column.
    eng::Button* setting = roundButton(w, "btnSetting", menu, kTopRight, Vec2(-100, -150), "⚙", "设置", Palette::grey());
    eng::Button* rank = roundButton(w, "btnRank", menu, kTopRight, Vec2(-100, -340), "榜", "排行榜", hex("B8862E"));
    eng::Button* share = roundButton(w, "btnShare", menu, kTopRight, Vec2(-100, -530), "享", "分享", Palette::jade());
    eng::Button* more = roundButton(w, "btnMoreGame", menu, kTopRight, Vec2(-100, -720), "游", "更多游戏", hex("3E6FD8"));
    // Left column.
    eng::Button* qifu = roundButton(w, "btnQiFu", menu, kTopLeft, Vec2(100, -420), "签", "求签", Palette::red());
    // This second plate lies under the count line, whose text is made separately. The width has to
    // be given: counting the empty caption would leave only the margin, 24 units.
    captionPlate(w, qifu->gameObject(), Vec2(0, -108), "", 180);
    MenuKit::text(w, "txtDivineCount", qifu->gameObject(), Vec2(0, -108), Vec2(220, 46), "获得奖励", 36, hex("9CFFB0"));
    eng::Button* desktop = roundButton(w, "btnDesktop", menu, kTopLeft, Vec2(100, -700), "桌", "添加桌面", hex("8E44AD"));
    GameObject* badge = MenuKit::node(w, "txtDesktop", desktop->gameObject(), kCentre, Vec2(52, 72), Vec2(126, 50));
    MenuKit::image(badge, Color::white(), MenuKit::rounded(hex("E74C3C"), hex("FFD0C0"), 48, 20))->type = eng::ImageType::Sliced;
    // The text goes on the badge object itself and not on a child, so plate and words share the
    // name "txtDesktop" and are shown or hidden as one.
    badge->AddComponent<eng::Text>();
    {
        auto* t = badge->GetComponent<eng::Text>();
        t->setText("送5签");
        t->fontSize = 36;
        t->color = Palette::ink();
    }
    eng::Button* qiandao = roundButton(w, "btnQianDao", menu, kTopLeft, Vec2(100, -930), "到", "签到", hex("C0703A"));
    eng::Button* cadpa = roundButton(w, "btnCadpa", menu, kTopLeft, Vec2(100, -1150), "12+", "适龄提示", hex("2E8B57"));
    // "12+" is three characters where the other buttons have a single sign, so it is set smaller
    // than the usual 54 to stay inside the disc.
    cadpa->gameObject()->Find("Glyph")->GetComponent<eng::Text>()->fontSize = 44;
    // Between pillarbox bars the column's captions would sit on the shrine's lanterns, which
    // stand from a quarter of the way down the screen to half way: the four buttons go under
    // them, two by two, just above the held props.
    auto* column = menu->AddComponent<LandscapeColumn>();
    // The spacing below counts on this scale. The count line under 求签 reaches 131 units below its
    // button's centre, about 98 when scaled, so it ends near -1088. The next row's buttons start
    // at -1158 + 85 * 0.75, near -1094, just clear of it. A larger scale or closer rows would make
    // them overlap.
    column->landscapeScale = 0.75f;
    column->add(qifu->gameObject(), Vec3(95, -990, 0));
    column->add(desktop->gameObject(), Vec3(260, -990, 0));
    column->add(qiandao->gameObject(), Vec3(95, -1158, 0));
    column->add(cadpa->gameObject(), Vec3(260, -1158, 0));

    // The held props. The title's line is as wide as the longest name in its brackets, seven
    // characters, so that no name wraps into the effect line below it.
    GameObject* myProps = MenuKit::node(w, "myProps", menu, kBottom, Vec2(0, 600), Vec2(1035, 170));
    const auto books = ContentCatalog::bookIconList();
    // The index is shifted by one to centre a row of three: slots 0, 1 and 2 stand at -345, 0 and
    // 345. Each is 330 wide, which leaves gaps of 15, and the row's width of 1035 is 3 * 345.
    // Another value of maxProps would need a new offset and width.
    for (int i = 0; i < MainUI::maxProps; ++i) {
        GameObject* slot = MenuKit::panel(w, "bgMyProp" + std::to_string(i), myProps, Vec2(float(i - 1) * 345, 0), Vec2(330, 160));
        slot->GetComponent<eng::Image>()->raycastTarget = false;
        // A slot starts in its empty state: this text is active, while the icon, title and effect
        // line are made but switched off. Filling a slot means turning these over, not creating
        // anything.
        MenuKit::text(w, "txtEmpty", slot, Vec2(0), Vec2(300, 60), "空宝物位", 36, withAlpha(Palette::ink(), 0.35f));
        // The first book icon is only a starting picture, since the object is hidden at once.
        // Indexing it requires the catalogue's list to have at least one entry.
        MenuKit::picture(w, "iconProp", slot, Vec2(-128, 0), Vec2(64, 64), Color::white(), books[0])
            ->gameObject()->SetActive(false);
        // Seven characters at size 36 need 252 of the 256 units. The box runs from -96 to 160 in
        // the slot, and the icon ends at -96, so the text can't be widened to the left without
        // running into it.
        MenuKit::text(w, "txtPropTitle", slot, Vec2(32, 32), Vec2(256, 50), "", 36, Palette::ink())->gameObject()->SetActive(false);
        MenuKit::text(w, "txtPropInfo", slot, Vec2(32, -32), Vec2(256, 50), "", 36, hex("D8E8FF"))->gameObject()->SetActive(false);
    }

    // The chest button with its picture, the three-card chest and the start button.
    eng::Button* open = MenuKit::button(w, "btnOpen", menu, Vec2(0), Vec2(480, 140), "获得宝物", hex("B5651D"), 48);
    open->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    open->transform().setLocalPosition(Vec3(-230, 400, 0));
    // The caption moves right by 50 to make room for the chest picture, which is added at the
    // button's left end.
    open->gameObject()->Find("Text")->transform().setLocalPosition(Vec3(50, 0, 0));
    // The whole list is kept, as the first picture goes on the button now and the list is handed
    // to MainUI further down. It must not be empty.
    const auto chestPictures = ContentCatalog::btnOpenBoxSprite();
    MenuKit::picture(w, "Image", open->gameObject(), Vec2(-165, 0), Vec2(110, 110), Color::white(), chestPictures[0]);
    eng::Button* baoXiang = MenuKit::button(w, "btnBaoXiang", menu, Vec2(0), Vec2(400, 140), "三选一宝箱", hex("6C3483"), 44);
    baoXiang->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    baoXiang->transform().setLocalPosition(Vec3(270, 400, 0));
    eng::Button* start = MenuKit::button(w, "btnStart", menu, Vec2(0), Vec2(640, 160), "开始游戏", Palette::red(), 64);
    start->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    start->transform().setLocalPosition(Vec3(0, 245, 0));
    // Hidden from the start, because the greyed button below has the same size and place. The two
    // take turns, so moving or resizing one means doing the same to the other.
    start->gameObject()->SetActive(false);
    // Until a prop is taken the start button's place holds it greyed, so the screen keeps its
    // shape and says where the way into battle will be.
    eng::Button* locked = MenuKit::button(w, "startLocked", menu, Vec2(0), Vec2(640, 160), "开始游戏", Palette::grey(), 64);
    locked->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    locked->transform().setLocalPosition(Vec3(0, 245, 0));
    locked->gameObject()->Find("Text")->GetComponent<eng::Text>()->color = withAlpha(Palette::ink(), 0.6f);
    MenuKit::text(w, "txtHint", menu, Vec2(0), Vec2(900, 50), "先打开宝箱获得宝物，再去降妖除魔", 36, withAlpha(Palette::ink(), 0.8f))
        ->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    // setAnchor ended the chain above without giving the text back, so the hint is found again by
    // its name to be placed.
    menu->Find("txtHint")->transform().setLocalPosition(Vec3(0, 95, 0));

    // Sets the caller's pointer too, which is how buildScreens gets hold of MainUI for the later
    // builders.
    ui = menu->AddComponent<MainUI>();
    ui->myProps = myProps;
    ui->btnOpenBoxSprite = chestPictures;
    // Capturing ui copies the pointer it refers to at this moment, not the reference, so the
    // handlers go on working after buildScreens and its local variable are gone. That is also why
    // the binding has to come after AddComponent.
    bind(setting, [ui] { ui->btnSettingClick(); });
    bind(rank, [ui] { ui->btnRankClick(); });
    bind(share, [ui] { ui->btnShareClick(); });
    bind(more, [ui] { ui->btnMoreGameClick(); });
    bind(qifu, [ui] { ui->btnDivineClick(); });
    bind(desktop, [ui] { ui->btnDesktopClick(); });
    bind(qiandao, [ui] { ui->btnQianDaoClick(); });
    bind(cadpa, [ui] { ui->btnCadpaClick(); });
    bind(open, [ui] { ui->btnOpenBox(); });
    bind(baoXiang, [ui] { ui->btnBaoXiangClick(); });
    bind(start, [ui] { ui->btnStartClick(); });
    bind(locked, [ui] { ui->btnStartLockedClick(); });
    return menu;
}

// ---------------------------------------------------------------- chest overlay

// The overlay's chest is the 3D model, held before the camera above the offer card, turned a
// little to show its lid; the veil behind it darkens the shrine (see ChestShow).
ChestShow* buildChestShow(World& w, GameObject* overlay, const Stages& stages, GameObject* menu) {
    auto* show = overlay->AddComponent<ChestShow>();
    // Without a camera there is nothing to hold the 3D chest before, so the show is staged with no
    // chest and no veil. It still gets the menu, and the overlay is built as usual.
    if (!stages.camera) {
        show->stage(nullptr, nullptr, menu);
        return show;
    }
    // A small chest near the camera, so that everything of the shrine, down to the path at the
    // screen's foot, lies behind the veil. Particles do not follow the scale: they are scaled here.
    constexpr float scale = 0.2f;
    // chest() returns a template, and calling it builds a new chest as a child of the camera. The
    // position and angles below are therefore relative to the camera, and the chest stays put in
    // the view when the camera moves.
    GameObject* chest = ContentCatalog::chest()(w, stages.camera);
    chest->transform().setLocalPosition(Vec3(0.02f, 0.27f, 1.15f));
    chest->transform().setLocalEulerAngles(Vec3(-22, -20, 0));
    chest->transform().setLocalScale(Vec3(scale));
    for (eng::ParticleSystem* p : chest->GetComponentsInChildren<eng::ParticleSystem>(true)) {
        // Speed, size, gravity and radius are all measured in lengths, so each is multiplied by
        // the same 0.2: a speed of 5 becomes 1. Times are left alone, which keeps the effect's
        // rhythm while it covers a fifth of the distance. The chest was just created, so the
        // values are scaled once only.
        for (eng::RandomRange* r : {&p->startSpeed, &p->startSize}) {
            r->min *= scale;
            r->max *= scale;
        }
        p->gravity = p->gravity * scale;
        p->radius *= scale;
    }
    // The veil starts fully transparent, so switching it on does not darken anything until its
    // colour is changed.
    auto veilMaterial = eng::Material::create(eng::ShaderKind::Transparent, Color(0, 0, 0, 0));
    // At 1.6 from the camera the veil is behind the chest, which is at 1.15. The quad reaches 3
    // units each way from the centre, about 62 degrees to each side at that distance, so its edges
    // stay outside an ordinary field of view.
    GameObject* veil = ModelKit::meshObject(w, "chestVeil", stages.camera, ModelKit::share(eng::MeshBuilder::quad(6, 6), false),
                                      veilMaterial, Vec3(0, 0, 1.6f));
    // Both are children of the camera and not of the overlay, so hiding the overlay would not hide
    // them. They need switching off on their own.
    chest->SetActive(false);
    veil->SetActive(false);
    show->stage(chest, veil, menu);
    return show;
}

// Builds the overlay that shows the chest and then the prop it held. buildMenu must have run
// before, since ui is used straight away. The card is switched off separately from the overlay, so
// the overlay can be opened with the chest alone and the card brought in later. At the end both
// are handed to MainUI.
GameObject* buildOpenBox(World& w, GameObject* canvas, MainUI* ui, const Stages& stages) {
    GameObject* overlay = MenuKit::stretched(w, "PanelOpenBox", canvas);
    // Clear: it only keeps presses from the menu; the darkening is the 3D veil's.
    MenuKit::image(MenuKit::stretched(w, "bg", overlay), Color(0, 0, 0, 0), nullptr, true);
    ui->animtor = buildChestShow(w, overlay, stages, ui->gameObject())->animator();

    GameObject* card = MenuKit::node(w, "panelProp", overlay, kCentre, Vec2(0, -220), Vec2(760, 820));
    // The full card is a plain white shape and the inner panel covers all but its edge: (760 -
    // 730) / 2 and (820 - 790) / 2 leave a rim of 15 on each side. This layer also takes the
    // presses, so the inner one need not.
    eng::Image* cardBg = MenuKit::image(MenuKit::stretched(w, "propBg", card), Color::white(),
                                        MenuKit::rounded(hex("FFFFFF"), hex("FFFFFF"), 64, 26), true);
    cardBg->type = eng::ImageType::Sliced;
    cardBg->border = {24, 24, 24, 24};
    GameObject* inner = MenuKit::panel(w, "propInner", card, Vec2(0), Vec2(730, 790));
    inner->GetComponent<eng::Image>()->raycastTarget = false;
    heading(w, inner, Vec2(0, 320), "获得宝物", 56);
    GameObject* prop = MenuKit::node(w, "prop", inner, kCentre, Vec2(0, 70), Vec2(660, 400));
    MenuKit::picture(w, "iconBg", prop, Vec2(0, 90), Vec2(200, 200), Color::white(), MenuKit::disc(hex("3E3658"), hex("5A5078")));
    // No picture, name or effect is set here: the UIProp added below receives the icon and colour
    // lists for this block.
    MenuKit::picture(w, "icon", prop, Vec2(0, 90), Vec2(170, 170), Color::white());
    MenuKit::text(w, "txtName", prop, Vec2(0, -40), Vec2(640, 70), "", 52, Palette::ink());
    MenuKit::text(w, "txtInfo", prop, Vec2(0, -110), Vec2(640, 60), "", 40, hex("D8E8FF"));
    GameObject* stars = MenuKit::node(w, "plStars", prop, kCentre, Vec2(0, -175), Vec2(300, 50));
    const eng::Prefab star = starTemplate();
    // The offset of 2 centres a row of five: stars 0, 2 and 4 stand at -108, 0 and 108. At a size
    // of 46 and a step of 54 they are 8 apart and fill 262 of the 300 units. The template's own
    // size is overwritten, and the numbered names tell the stars apart.
    for (int i = 0; i < GameConst::PROP_LEVEL_COUNT; ++i) {
        GameObject* s = star(w, stars);
        s->setName("star" + std::to_string(i));
        s->GetComponent<eng::UIRect>()->size = Vec2(46, 46);
        s->transform().setLocalPosition(Vec3(float(i - 2) * 54, 0, 0));
    }
    auto* binder = prop->AddComponent<UIProp>();
    binder->bookIconList = ContentCatalog::bookIconList();
    binder->weaponIconList = ContentCatalog::weaponIconList();
    binder->titleColorList = levelColors();
    MenuKit::text(w, "txtChangeTips", inner, Vec2(0, -175), Vec2(680, 50), "看广告可以刷新出更高品质的宝物", 36,
                  hex("9CFFB0"));
    eng::Button* change = MenuKit::button(w, "btnPropChange", inner, Vec2(-170, -290), Vec2(300, 110), "刷新品质", Palette::jade(), 42);
    MenuKit::picture(w, "imgAdIcon", change->gameObject(), Vec2(-120, 35), Vec2(56, 56), Color::white(), advertIcon());
    eng::Button* take = MenuKit::button(w, "btnPropClose", inner, Vec2(170, -290), Vec2(300, 110), "收下", Palette::red(), 46);
    // The card has its own switch besides the overlay's, so that opening the overlay does not show
    // the prop at once.
    card->SetActive(false);
    overlay->SetActive(false);

    bind(change, [ui] { ui->btnPropChangeClick(); });
    bind(take, [ui] { ui->btnPropCloseClick(); });
    ui->PanelOpenBox = overlay;
    ui->panelProp = card;
    return overlay;
}

// ---------------------------------------------------------------- level select

GameObject* buildLevel(World& w, GameObject* canvas, const Stages& stages) {
    GameObject* screen = MenuKit::stretched(w, "PanelLevel", canvas);
    // Added before its children, unlike in most builders here, so that the texts can be stored in
    // its fields as they are made.
    auto* level = screen->AddComponent<PanelLevel>();
    GameObject* top = MenuKit::node(w, "top", screen, kTop, Vec2(0, -200), Vec2(900, 300));
    level->txtCengShu = MenuKit::text(w, "txtCengShu", top, Vec2(0, 60), Vec2(800, 110), "第一层", 96, Palette::gold());

    // The boss is named on its card, over its story: above the stage the name would stand on
    // the head of every model taller than the first floor's.
    GameObject* card = MenuKit::panel(w, "infoPanel", screen, Vec2(0), Vec2(980, 420));
    card->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    card->transform().setLocalPosition(Vec3(0, 640, 0));
    // The badge takes the card's left side, from -440 to -280. Both texts are 720 wide around 110
    // and so start at -250, clear of it, and end at 470, inside the card's edge at 490.
    level->txtBossName = MenuKit::text(w, "txtBossName", card, Vec2(110, 150), Vec2(720, 70), "", 56, Palette::gold(),
                                       eng::TextAnchor::MiddleLeft);
    // Aligned to the top, so a story of one line starts directly under the name and a longer one
    // grows downwards.
    level->txtInfo = MenuKit::text(w, "txtInfo", card, Vec2(110, 35), Vec2(720, 150), "", 38, Palette::ink(),
                                   eng::TextAnchor::UpperLeft);
    GameObject* badgeFrame = MenuKit::node(w, "xiangfuBg", card, kCentre, Vec2(-360, 90), Vec2(160, 160));
    MenuKit::image(badgeFrame, Color::white(), MenuKit::disc(hex("2A2440"), Palette::panelEdge(), 128));
    MenuKit::picture(w, "imgXiangfu", badgeFrame, Vec2(0), Vec2(130, 130), Color::white());
    MenuKit::text(w, "txtXiangFu", card, Vec2(0, -120), Vec2(900, 70), "", 44, hex("9CFFB0"));

    eng::Button* prev = MenuKit::button(w, "btnPrev", screen, Vec2(0), Vec2(130, 200), "‹", Palette::grey(), 96);
    // Each arrow is anchored to the middle of its own side edge, 90 units in, so the pair moves
    // apart with a wider window and leaves the model between them free.
    prev->gameObject()->GetComponent<eng::UIRect>()->setAnchor(Vec2(0, 0.5f));
    prev->transform().setLocalPosition(Vec3(90, 100, 0));
    eng::Button* next = MenuKit::button(w, "btnNext", screen, Vec2(0), Vec2(130, 200), "›", Palette::grey(), 96);
    next->gameObject()->GetComponent<eng::UIRect>()->setAnchor(Vec2(1, 0.5f));
    next->transform().setLocalPosition(Vec3(-90, 100, 0));
    // The menu has a "btnStart" of its own, so a search for this name has to begin at this screen
    // and not at the canvas.
    eng::Button* start = MenuKit::button(w, "btnStart", screen, Vec2(0), Vec2(640, 170), "开始挑战", Palette::red(), 64);
    start->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    start->transform().setLocalPosition(Vec3(0, 250, 0));
    eng::Button* back = MenuKit::button(w, "btnBack", screen, Vec2(0), Vec2(200, 100), "返回", Palette::grey(), 44);
    back->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kTopLeft);
    back->transform().setLocalPosition(Vec3(130, -90, 0));

    level->levelsEnemyList = ContentCatalog::levelsEnemyList();
    level->cjLevel = stages.cjLevel;
    level->btnPrev = prev->gameObject();
    level->btnNext = next->gameObject();
    level->btnStart = start->gameObject();
    level->xfList = ContentCatalog::xfList();
    bind(prev, [level] { level->btnPrevClick(); });
    bind(next, [level] { level->btnNextClick(); });
    bind(start, [level] { level->btnStartClick(); });
    bind(back, [level] { level->btnBackClick(); });
    // Hidden last, when everything is wired. The fields hold direct pointers, so nothing has to be
    // looked up on the inactive screen for these bindings.
    screen->SetActive(false);
    return screen;
}

// ---------------------------------------------------------------- divination

GameObject* buildDivine(World& w, GameObject* canvas, const Stages& stages, GameObject* menu, int lotCount) {
    GameObject* screen = MenuKit::stretched(w, "PanelDivine", canvas);
    heading(w, screen, Vec2(0), "求签问卦", 80)->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kTop);
    // The heading was made at the centre and then anchored to the top, and this places it 110
    // below the edge, level with the back button.
    screen->Find("txtHeading")->transform().setLocalPosition(Vec3(0, -110, 0));
    buildBlessingPanels(w, screen, kTop, Vec2(0, -260));
    eng::Button* back = MenuKit::button(w, "btnMain", screen, Vec2(0), Vec2(200, 100), "返回", Palette::grey(), 44);
    back->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kTopLeft);
    back->transform().setLocalPosition(Vec3(130, -110, 0));

    GameObject* block = MenuKit::node(w, "plChouQian", screen, kBottom, Vec2(0, 330), Vec2(700, 260));
    eng::Button* draw = MenuKit::button(w, "btnChouQian", block, Vec2(0), Vec2(600, 180), "", Palette::red(), 60);
    GameObject* drawObject = draw->gameObject();
    // MenuKit names a button's caption "Text", and it is renamed here. From this line on only the
    // new name finds it, as the next line already does.
    drawObject->Find("Text")->setName("txtBtnQiuQIan");
    drawObject->Find("txtBtnQiuQIan")->GetComponent<eng::Text>()->setText("求 签");
    // The button carries two faces at once: the plain caption, and this advert wording with the
    // countdown, its number and the advert mark. All are created active, so which of them is seen
    // has to be settled when the screen is in use.
    MenuKit::text(w, "txtBtnNowQiuQIan", drawObject, Vec2(30, 35), Vec2(400, 70), "看广告求签", 50, Palette::ink());
    MenuKit::text(w, "txtNextDivine", drawObject, Vec2(-60, -45), Vec2(260, 50), "免费倒计时", 36, withAlpha(Palette::ink(), 0.85f));
    MenuKit::text(w, "txtDivineTitle", drawObject, Vec2(130, -45), Vec2(180, 50), "", 36, hex("9CFFB0"));
    MenuKit::picture(w, "imgAdIcon", drawObject, Vec2(-200, 35), Vec2(70, 70), Color::white(), advertIcon());
    MenuKit::text(w, "txtDivineHint", block, Vec2(0, -150), Vec2(960, 100), "上上签可得十分钟祝福：\n功德双倍、攻击力+1、攻速+0.1", 36,
                  withAlpha(Palette::ink(), 0.8f));
    // Added once the button and its texts stand under the block, so they are there for the
    // component to find.
    block->AddComponent<PanelChouQian>();

    // The result stands 80 to 720 above the bottom edge and the draw button's block 200 to 460, so
    // the two overlap. It therefore starts hidden, and they are not meant to be seen together.
    GameObject* result = MenuKit::panel(w, "plResult", screen, Vec2(0), Vec2(940, 640));
    result->GetComponent<eng::UIRect>()->setAnchor(kBottom);
    result->transform().setLocalPosition(Vec3(0, 400, 0));
    GameObject* frame = MenuKit::node(w, "SxBg", result, kCentre, Vec2(0, 222), Vec2(210, 210));
    MenuKit::picture(w, "imgSxQIan", frame, Vec2(0), Vec2(200, 200), Color::white());
    MenuKit::text(w, "txtWord", result, Vec2(0, 90), Vec2(880, 110), "", 44, Palette::gold());
    MenuKit::text(w, "txtInfo", result, Vec2(0, -40), Vec2(860, 140), "", 36, Palette::ink());
    eng::Button* ok = MenuKit::button(w, "btnOK", result, Vec2(0, -220), Vec2(400, 120), "收下签文", Palette::red(), 48);
    result->SetActive(false);

    auto* divine = screen->AddComponent<PanelDivine>();
    divine->mCamera = stages.camera;
    divine->CjDivine = stages.cjDivine;
    divine->MainUI = menu;
    divine->sxQianList = ContentCatalog::sxQianList();
    // The pictures are made for lotCount lots, the number the caller passes down through
    // buildScreens.
    divine->textureList = DivinationPictures::textureList(lotCount);
    bind(draw, [divine] { divine->btnChouQianClick(); });
    bind(ok, [divine] { divine->btnOkClick(); });
    bind(back, [divine] { divine->btnMainClick(); });
    screen->SetActive(false);
    return screen;
}

// ---------------------------------------------------------------- leaderboard

eng::Prefab rankRowTemplate() {
    // The background is drawn once, outside the lambda, and captured by it. All rows share this
    // texture instead of drawing their own, and the template keeps it for as long as the template
    // itself exists.
    auto look = MenuKit::rounded(hex("9A94B8"), hex("D8D0F0"), 64, 20);
    return [look](World& w, GameObject* parent) {
        // The pivot is at the row's top edge, so a row hangs down from its position, as a list
        // stacked from the top needs. The width of 820 is the content's 840 less the padding of 10
        // on both sides.
        GameObject* row = MenuKit::node(w, "rankRow", parent, kTop, Vec2(0), Vec2(820, 110), Vec2(0.5f, 1));
        eng::Image* bg = MenuKit::image(MenuKit::stretched(w, "bg", row), Color::white(), look);
        bg->type = eng::ImageType::Sliced;
        bg->border = {22, 22, 22, 22};
        MenuKit::text(w, "rank", row, Vec2(-355, 0), Vec2(80, 90), "", 48, Palette::ink());
        // The badge's own lettering is too small at a row's height: its title is named beside it.
        MenuKit::picture(w, "title", row, Vec2(-255, 0), Vec2(100, 100), Color::white());
        MenuKit::text(w, "txtTitle", row, Vec2(-150, 0), Vec2(96, 90), "", 36, Palette::gold());
        // The columns are set side by side by hand: the title's name ends at -102, this one runs
        // from -90 to 160, and the merit from 200 to 400, with the row's edge at 410. Widening one
        // means moving its neighbours.
        MenuKit::text(w, "txtName", row, Vec2(35, 0), Vec2(250, 90), "", 42, Palette::ink(), eng::TextAnchor::MiddleLeft);
        MenuKit::text(w, "txtZhanLi", row, Vec2(300, 0), Vec2(200, 90), "", 42, Palette::gold(), eng::TextAnchor::MiddleRight);
        return row;
    };
}

// Builds the leaderboard as a frame with a masked, scrolling window and the player's own line
// under it. The rows are not made here: the list gets a template and an empty content object to
// fill. The scroll bar is created before the scroll view because both the view and the list need a
// pointer to it.
GameObject* buildRank(World& w, GameObject* canvas) {
    GameObject* screen = MenuKit::modal(w, "panelRank", canvas);
    GameObject* frame = MenuKit::panel(w, "rankFrame", screen, Vec2(0, 0), Vec2(960, 1600));
    heading(w, frame, Vec2(0, 720), "功德榜");
    GameObject* window = MenuKit::node(w, "ReportCardWindow", frame, kCentre, Vec2(0, 40), Vec2(900, 1200));
    GameObject* view = MenuKit::node(w, "Scroll View", window, kCentre, Vec2(-20, 0), Vec2(840, 1180));
    // The faint background also takes presses, so a touch between the rows or below a short list
    // still lands on the view.
    MenuKit::image(view, Color(0, 0, 0, 0.25f), nullptr, true);
    view->AddComponent<eng::RectMask>();
    // The content starts with no height and is held at its top edge, so it grows downwards as rows
    // are added and the first row stays at the top. With rows of 110, a spacing of 10 and the top
    // padding, a little under ten rows fit in the view's 1180.
    GameObject* content = MenuKit::node(w, "Content", view, kTop, Vec2(0), Vec2(840, 0), Vec2(0.5f, 1));
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->paddingTop = 10;
    layout->paddingLeft = layout->paddingRight = 10;
    GameObject* barObject = MenuKit::node(w, "Scrollbar", window, Vec2(1, 0.5f), Vec2(-20, 0), Vec2(24, 1180));
    MenuKit::image(barObject, withAlpha(hex("2A2440"), 1), nullptr, true);
    GameObject* handle = MenuKit::node(w, "Handle", barObject, kCentre, Vec2(0), Vec2(24, 200));
    MenuKit::image(handle, Palette::gold(), MenuKit::rounded(Palette::gold(), Palette::gold(), 32, 10));
    auto* bar = barObject->AddComponent<eng::Scrollbar>();
    bar->handleRect = handle;
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content;
    scroll->verticalScrollbar = bar;
    // The list sits on the same object as the scroll view and is given the same content and bar,
    // so that both work on one set of rows.
    auto* list = view->AddComponent<RankScrollView>();
    list->scrollbar = bar;
    list->Content = content;
    list->cellPrefab = rankRowTemplate();

    MenuKit::text(w, "txtMyRankLabel", frame, Vec2(-300, -630), Vec2(240, 60), "我的排名", 38, Palette::ink());
    // Only the two value texts are kept, for the manager to fill. The labels beside them never
    // change.
    eng::Text* myRank = MenuKit::text(w, "txtMyRank", frame, Vec2(-110, -630), Vec2(200, 60), "", 40, Palette::gold());
    MenuKit::text(w, "txtMyZhanLiLabel", frame, Vec2(110, -630), Vec2(240, 60), "我的功德", 38, Palette::ink());
    eng::Text* myMerit = MenuKit::text(w, "txtMyZhanLi", frame, Vec2(300, -630), Vec2(200, 60), "", 40, Palette::gold());
    eng::Button* close = MenuKit::button(w, "btnClose", frame, Vec2(0, -715), Vec2(320, 100), "关闭", Palette::grey(), 44);

    auto* manager = screen->AddComponent<RankManager>();
    manager->txtMyRank = myRank;
    manager->txtMyZhanLi = myMerit;
    bind(close, [manager] { manager->btnCloseClick(); });
    screen->SetActive(false);
    return screen;
}

// ---------------------------------------------------------------- settings

// A switch of the settings at height y: its label on the left, then the toggles key + "On" (开启)
// and key + "Off" (关闭), which exclude each other.
std::pair<eng::Toggle*, eng::Toggle*> switchRow(World& w, GameObject* frame, float y, const std::string& labelName,
                                                const std::string& label, const std::string& key) {
    MenuKit::text(w, labelName, frame, Vec2(-300, y), Vec2(200, 70), label, 46, Palette::ink());
    // An object without size, there only to carry the group. Each row has its own, so choosing a
    // sound option leaves the vibration pair alone.
    auto* group = MenuKit::node(w, key + "Switch", frame, Vec2(0.5f), Vec2(0), Vec2(0))->AddComponent<eng::ToggleGroup>();
    eng::Toggle* on = MenuKit::toggle(w, key + "On", frame, Vec2(0, y), "开启");
    eng::Toggle* off = MenuKit::toggle(w, key + "Off", frame, Vec2(280, y), "关闭");
    on->group = group;
    off->group = group;
    // Cleared after both toggles have joined the group. The stored setting is not read here, so
    // this is a starting state and not the player's choice.
    off->setIsOn(false, false);
    // The order matters to the callers, which unpack the pair as on first, then off.
    return {on, off};
}

// Builds the settings window with its two switch rows, the sensitivity slider and a contact panel
// laid over the same frame. The controls are passed to PanelSetting by pointer and no stored value
// is read here, so what they show at first is not yet the player's settings.
GameObject* buildSetting(World& w, GameObject* canvas) {
    GameObject* screen = MenuKit::modal(w, "panelSetting", canvas);
    GameObject* frame = MenuKit::panel(w, "settingFrame", screen, Vec2(0), Vec2(900, 1060));
    heading(w, frame, Vec2(0, 450), "设置");
    const auto [on, off] = switchRow(w, frame, 300, "txtSound", "音效", "sound");
    const auto [buzzOn, buzzOff] = switchRow(w, frame, 175, "txtVibrate", "振动", "vibrate");
    MenuKit::text(w, "txtLmd", frame, Vec2(-300, 50), Vec2(200, 70), "灵敏度", 46, Palette::ink());
    eng::Slider* slider = MenuKit::slider(w, "sliderLmd", frame, Vec2(110, 50), Vec2(460, 30));
    // The bounds come from PlayerStorage, so the slider and the stored value keep to one range
    // when it is changed there.
    slider->setRange(PlayerStorage::minLmd, PlayerStorage::maxLmd);
    MenuKit::text(w, "txtLmdSlow", frame, Vec2(-100, -5), Vec2(100, 44), "慢", 36, withAlpha(Palette::ink(), 0.75f));
    MenuKit::text(w, "txtLmdFast", frame, Vec2(320, -5), Vec2(100, 44), "快", 36, withAlpha(Palette::ink(), 0.75f));
    eng::Button* contact = MenuKit::button(w, "showContactPanel", frame, Vec2(0, -110), Vec2(560, 110), "联系我们", Palette::jade(), 44);
    eng::Button* privacy = MenuKit::button(w, "btnPrivacy", frame, Vec2(-145, -245), Vec2(270, 100), "隐私政策", Palette::grey(), 40);
    eng::Button* agreement = MenuKit::button(w, "btnAgreement", frame, Vec2(145, -245), Vec2(270, 100), "用户协议", Palette::grey(), 40);
    eng::Button* close = MenuKit::button(w, "btnClose", frame, Vec2(0, -410), Vec2(400, 120), "确定", Palette::red(), 50);

    // Made after the frame's other children, so that it can lie over them. It covers the frame
    // from -290 to 290, which hides the slider and the link buttons, while the button that closes
    // the settings, at -410, stays in view.
    GameObject* contactPanel = MenuKit::panel(w, "panelContact", frame, Vec2(0), Vec2(820, 580));
    heading(w, contactPanel, Vec2(0, 205), "联系我们", 56);
    MenuKit::text(w, "txtContact", contactPanel, Vec2(0, 25), Vec2(740, 200),
                  "游戏中遇到问题或有任何建议，\n欢迎通过应用商店的评论区留言，\n我们会尽快回复。", 38, Palette::ink());
    eng::Button* hide = MenuKit::button(w, "hideContactPanel", contactPanel, Vec2(0, -190), Vec2(320, 100), "知道了", Palette::red(), 44);
    contactPanel->SetActive(false);

    auto* panel = screen->AddComponent<PanelSetting>();
    panel->sliderLmd = slider;
    panel->soundOn = on;
    panel->soundOff = off;
    panel->vibrateOn = buzzOn;
    panel->vibrateOff = buzzOff;
    panel->panelContact = contactPanel;
    bind(contact, [panel] { panel->showContactPanel(); });
    bind(hide, [panel] { panel->hideContactPanel(); });
    bind(privacy, [panel] { panel->btnPrivacyClick(); });
    bind(agreement, [panel] { panel->btnAgreementClick(); });
    bind(close, [panel] { panel->btnClose(); });
    screen->SetActive(false);
    return screen;
}

// Builds the age notice. Closing goes through MainUI and not through a component of its own, so ui
// must already be set. MainUI is told about this screen only at the end of buildScreens, which is
// still before a press can arrive.
GameObject* buildCadpa(World& w, GameObject* canvas, MainUI* ui) {
    GameObject* screen = MenuKit::modal(w, "panelCadpa", canvas);
    GameObject* frame = MenuKit::panel(w, "cadpaFrame", screen, Vec2(0), Vec2(900, 640));
    heading(w, frame, Vec2(0, 258), "适龄提示");
    MenuKit::text(w, "txtCadpa", frame, Vec2(0, 28), Vec2(800, 340),
                  "1. 本游戏是一款休闲射击游戏，适用于年满12周岁及以上的用户。\n"
                  "2. 游戏中有少量卡通形象的妖怪战斗场景，无真实血腥画面。\n"
                  "3. 游戏中的广告奖励均为自愿观看，不观看也可以正常游戏。\n"
                  "4. 请合理安排游戏时间，注意休息。",
                  36, Palette::ink(), eng::TextAnchor::UpperLeft);
    eng::Button* close = MenuKit::button(w, "panelCadpaClose", frame, Vec2(0, -225), Vec2(360, 110), "我知道了", Palette::red(), 46);
    bind(close, [ui] { ui->panelCadpaClose(); });
    screen->SetActive(false);
    return screen;
}

// ---------------------------------------------------------------- three-card chest

GameObject* buildBaoXiang(World& w, GameObject* canvas, GameObject* menu) {
    GameObject* screen = MenuKit::stretched(w, "PanelOpenBaoxiang", canvas);
    // Transparent, but it fills the screen and takes the presses that would otherwise reach what
    // lies behind.
    MenuKit::image(MenuKit::stretched(w, "bg", screen), Color(0, 0, 0, 0), nullptr, true);
    heading(w, screen, Vec2(0), "三选一宝箱", 80)->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kTop);
    screen->Find("txtHeading")->transform().setLocalPosition(Vec3(0, -110, 0));
    eng::Animator* chest = buildUiChest(w, screen, Vec2(0, 400), 0.9f);
    eng::Button* open = MenuKit::button(w, "openBaoXiang", screen, Vec2(0, 150), Vec2(360, 110), "点击开启", hex("B5651D"), 46);

    GameObject* area = MenuKit::node(w, "plProps", screen, kCentre, Vec2(0, -200), Vec2(1000, 800));
    GameObject* holder = MenuKit::node(w, "props", area, kCentre, Vec2(0, 80), Vec2(900, 420));
    // The selection ring uses the panel's own cardY, so it stays level with the cards if that
    // height is changed. It is a child of the same holder as they are meant to be, which makes
    // their positions directly comparable.
    GameObject* frame = MenuKit::node(w, "selectProp", holder, kCentre, Vec2(0, PanelOpenBaoxiang::cardY), Vec2(276, 406));
    eng::Image* ring = MenuKit::image(frame, Color::white(), MenuKit::frame(Palette::gold(), 64, 24, 7));
    ring->type = eng::ImageType::Sliced;
    ring->border = {24, 24, 24, 24};
    MenuKit::text(w, "txtPick", area, Vec2(0, -200), Vec2(900, 50), "点选一件宝物带入战斗，或者全部带走", 36, Palette::ink());
    eng::Button* start = MenuKit::button(w, "startGame", area, Vec2(-200, -300), Vec2(360, 120), "带上出战", Palette::red(), 46);
    eng::Button* all = MenuKit::button(w, "btnGetAll", area, Vec2(200, -300), Vec2(360, 120), "全部带走", Palette::jade(), 46);
    // The cards' area, with its two buttons, is hidden apart from the screen, so at first only the
    // chest and its button are seen.
    area->SetActive(false);

    auto* panel = screen->AddComponent<PanelOpenBaoxiang>();
    panel->plProps = area;
    panel->animtor = chest;
    panel->btnOpen = open->gameObject();
    // A template and not a card: each call builds a new one under the given parent and makes it
    // pressable. No handler is attached here, so whoever calls it has to add one.
    panel->prop = [](World& world, GameObject* parent) {
        GameObject* card = buildPropCard(world, "prop", parent, Vec2(0), 1);
        card->AddComponent<eng::Button>();
        return card;
    };
    panel->star = starTemplate();
    panel->weaponIconList = ContentCatalog::weaponIconList();
    panel->bookIconList = ContentCatalog::bookIconList();
    panel->titleColorList = levelColors();
    panel->showPropsDelay = 0.8f;
    eng::Button* back = MenuKit::button(w, "btnBaoXiangBack", screen, Vec2(0), Vec2(200, 100), "返回", Palette::grey(), 44);
    back->gameObject()->GetComponent<eng::UIRect>()->setAnchor(kTopLeft);
    back->transform().setLocalPosition(Vec3(130, -110, 0));
    bind(open, [panel] { panel->openBaoXiang(); });
    // Leaving keeps the dealt cards: the panel shows them again when it is opened next.
    bind(back, [screen, menu] {
        // This works on the two objects directly and does not go through the panel, so nothing the
        // panel holds is cleared. The menu is switched back on only if there is one.
        screen->SetActive(false);
        if (menu) menu->SetActive(true);
    });
    bind(start, [panel] { panel->startGame(); });
    bind(all, [panel] { panel->btnGetAll(); });
    screen->SetActive(false);
    return screen;
}

// ---------------------------------------------------------------- quit question

GameObject* buildQuitConfirm(World& w, GameObject* canvas) {
    GameObject* screen = MenuKit::modal(w, "panelQuit", canvas);
    GameObject* frame = MenuKit::panel(w, "quitFrame", screen, Vec2(0), Vec2(800, 460));
    MenuKit::text(w, "txtQuit", frame, Vec2(0, 90), Vec2(720, 120), "确定退出游戏吗？", 52, Palette::ink());
    eng::Button* ok = MenuKit::button(w, "btnQuitOk", frame, Vec2(-180, -110), Vec2(300, 120), "确定", Palette::red(), 48);
    eng::Button* cancel = MenuKit::button(w, "btnQuitCancel", frame, Vec2(180, -110), Vec2(300, 120), "取消", Palette::grey(), 48);
    // The world is captured by reference, so it has to outlive the button. The handlers of the
    // other screens hold component pointers instead.
    bind(ok, [&w] { w.requestQuit(0); });
    // Declining only hides the question and changes nothing else, so the player is back where the
    // question came up.
    bind(cancel, [screen] { screen->SetActive(false); });
    screen->SetActive(false);
    return screen;
}

}  // namespace

// Builds the screens in an order set by what they need from each other: the menu fills in ui,
// which the chest overlay and the age notice use, and its object goes to the divination and
// three-card screens to return to. MainUI in turn needs the finished screens, so its fields are
// filled last. The canvas gets the back key at the very end, and the caller receives all the
// screens in one structure.
Screens buildScreens(World& w, GameObject* canvas, const Stages& stages, int lotCount) {
    Screens s;
    MainUI* ui = nullptr;
    s.menu = buildMenu(w, canvas, ui);
    s.openBox = buildOpenBox(w, canvas, ui, stages);
    s.level = buildLevel(w, canvas, stages);
    s.divine = buildDivine(w, canvas, stages, s.menu, lotCount);
    s.rank = buildRank(w, canvas);
    s.setting = buildSetting(w, canvas);
    s.cadpa = buildCadpa(w, canvas, ui);
    s.baoXiang = buildBaoXiang(w, canvas, s.menu);
    s.quit = buildQuitConfirm(w, canvas);

    // From here on ui must not be null, which buildMenu has seen to. Forgetting one of these
    // fields would not stop the build, and would show only when MainUI comes to use it.
    ui->mCamera = stages.camera;
    ui->titleList = ContentCatalog::titleList();
    ui->bookIconList = ContentCatalog::bookIconList();
    ui->weaponIconList = ContentCatalog::weaponIconList();
    ui->propColorList = levelColors();
    ui->adTips = toastTemplate();
    ui->panelRank = s.rank;
    ui->panelSetting = s.setting;
    ui->panelLevel = s.level;
    ui->panelDivine = s.divine;
    ui->panelCadpa = s.cadpa;
    ui->panelBaoXiang = s.baoXiang;
    // Also a template: each call creates a new carrier object with a PassData component under the
    // given parent. Nothing is created while the screens are built.
    ui->passData = [](World& world, GameObject* parent) {
        GameObject* carrier = world.CreateGameObject("PassData", parent);
        carrier->AddComponent<PassData>();
        return carrier;
    };

    // Placed on the canvas and not on a screen, so that it stays active while the screens under it
    // are switched on and off.
    auto* backKey = canvas->AddComponent<MainSceneBackKey>();
    backKey->menu = s.menu;
    backKey->quitConfirm = s.quit;
    // Pairs each screen with the names of the buttons that leave it. The names must match those
    // given in the builders, and a renamed button has to be changed here as well. "btnClose"
    // serves two screens, so a name means something only together with its screen. Where there are
    // two, the inner layer comes first: the contact panel's button before the one closing the
    // settings. For the quit question it is cancel, not confirm.
    backKey->exits = {
        {s.quit, {"btnQuitCancel"}},
        {s.setting, {"hideContactPanel", "btnClose"}},
        {s.cadpa, {"panelCadpaClose"}},
        {s.rank, {"btnClose"}},
        {s.openBox, {"btnPropClose"}},
        {s.divine, {"btnOK", "btnMain"}},
        {s.level, {"btnBack"}},
        {s.baoXiang, {"btnBaoXiangBack"}},
    };
    return s;
}

}  // namespace MainSceneParts
