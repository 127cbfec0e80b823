// Widgets the menu screens share with each other and with the battle HUD: the UI chest, the
// toast, prop cards, the blessing timers and the recording button.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/content/ContentCatalog.h"
#include "game/foundation/GameConst.h"
#include "game/menu/MenuKit.h"
#include "game/menu/PanelPropDivine.h"
#include "game/menu/PanelRecord.h"
#include "game/menu/ShowTips.h"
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

// Builds the chest from painted textures and returns its animator, through which the caller starts
// "BoxOpen". The driver computes the whole pose from the state and its time, starting from the
// position given here, so a position set on the chest from outside is overwritten when the driver
// next runs.
eng::Animator* buildUiChest(World& w, GameObject* parent, Vec2 position, float scale) {
    GameObject* chest = MenuKit::node(w, "chest", parent, Vec2(0.5f), position, Vec2(360, 300));
    chest->transform().setLocalScale(Vec3(scale));
    // Made before the body and the lid, so that the light is drawn behind them. Its alpha starts
    // at 0 and belongs to the driver from then on.
    eng::Image* light = MenuKit::picture(w, "glow", chest, Vec2(0, 40), Vec2(620, 620), withAlpha(hex("FFE08A"), 0),
                                         MenuKit::glow(Color::white()));
    auto bodyTex = eng::Texture::create(180, 110);
    bodyTex->fillRoundedRect(0, 0, 180, 110, 12, hex("5A2E12"));
    bodyTex->fillRoundedRect(6, 6, 168, 98, 10, hex("B5651D"));
    bodyTex->fillRect(80, 6, 20, 98, hex("FFD45C"));
    bodyTex->fillRect(6, 40, 168, 10, hex("8A4A16"));
    bodyTex->fillRoundedRect(76, 20, 28, 30, 6, hex("FFF0B0"));
    MenuKit::picture(w, "body", chest, Vec2(0, -60), Vec2(340, 200), Color::white(), bodyTex);
    auto lidTex = eng::Texture::create(180, 70);
    lidTex->fillRoundedRect(0, 0, 180, 70, 28, hex("5A2E12"));
    lidTex->fillRoundedRect(6, 6, 168, 58, 24, hex("D98A3A"));
    lidTex->fillRect(80, 6, 20, 58, hex("FFD45C"));
    // The pivot lies at the top left corner of the body, which spans x -170 to 170 and ends at y
    // -60 + 100 = 40. The lid hangs from it with its centre 170 to the right, so turning the hinge
    // swings the lid about its left end instead of spinning it around its middle.
    GameObject* hinge = MenuKit::node(w, "lidHinge", chest, Vec2(0.5f), Vec2(-170, 40), Vec2(10, 10));
    MenuKit::picture(w, "lid", hinge, Vec2(170, 55), Vec2(350, 130), Color::white(), lidTex);

    auto* anim = chest->AddComponent<eng::Animator>();
    anim->addState({"idle", 2.4f, true, ""});
    anim->addState({"BoxOpen", 0.8f, false, ""});
    anim->Play("idle");
    eng::Transform* hingeT = &hinge->transform();
    eng::Transform* bodyT = &chest->transform();
    const float baseY = position.y;
    // The captured pointers belong to the chest and its children, the same subtree that holds the
    // animator, so none of these children may be destroyed while the chest lives on. Both branches
    // set the hinge, the light and the position, so a change of state leaves nothing over from the
    // old pose.
    anim->driver = [hingeT, bodyT, light, baseY, position](eng::Animator& a, float) {
        if (a.currentState() == "BoxOpen") {
            // Held at 1 once the clip has run out, which keeps the lid at 35 degrees and the light
            // at 0.9.
            const float t = std::min(a.normalizedTime(), 1.0f);
            // A shake, then the lid swings up and the light pours out.
            const float shake = t < 0.35f ? 6 * std::sin(t * 90) : 0;
            // The offset is added to the stored position, not to the current one, so the shake
            // cannot push the chest away from its place. The sine runs through about five swings
            // before t reaches 0.35.
            bodyT->setLocalPosition(Vec3(position.x + shake, baseY, 0));
            // The remaining 65% of the clip is stretched to 0..1. At t = 0.675, open is 0.325 /
            // 0.65 = 0.5: the lid stands at 17.5 degrees and the light's alpha is 0.45.
            const float open = t < 0.35f ? 0 : (t - 0.35f) / 0.65f;
            hingeT->setLocalEulerAngles(Vec3(0, 0, 35 * open));
            light->color.a = 0.9f * open;
            return;
        }
        hingeT->setLocalEulerAngles(Vec3(0));
        // The glow breathes between 0.10 and 0.40 in step with the chest's bobbing, 8 units up and
        // down. Both follow a full sine per phase, so the loop closes without a jump.
        light->color.a = 0.25f + 0.15f * std::sin(a.phase() * 6.2831853f);
        bodyT->setLocalPosition(Vec3(position.x, baseY + 8 * std::sin(a.phase() * 6.2831853f), 0));
    };
    return anim;
}

eng::Prefab toastTemplate() {
    // Painted once, when the template is made. The prefab captures the picture, and the toasts
    // made from it share it.
    auto look = MenuKit::rounded(withAlpha(hex("140E22"), 0.92f), Palette::panelEdge());
    return [look](World& w, GameObject* parent) {
        GameObject* toast = MenuKit::node(w, "adTips", parent, Vec2(0.5f), Vec2(0), Vec2(720, 120));
        eng::Image* bg = MenuKit::image(toast, Color::white(), look);
        // Sliced with a 22 unit border, the rounded corners keep their shape while the middle
        // stretches to the toast's size.
        bg->type = eng::ImageType::Sliced;
        bg->border = {22, 22, 22, 22};
        MenuKit::text(w, "txtTips", toast, Vec2(0), Vec2(680, 110), "", 44, Palette::gold());
        toast->AddComponent<ShowTips>();
        return toast;
    };
}

eng::Prefab starTemplate() {
    auto picture = MenuKit::star(hex("FFD45C"));
    return [picture](World& w, GameObject* parent) {
        GameObject* s = MenuKit::node(w, "star", parent, Vec2(0.5f), Vec2(0), Vec2(34, 34));
        MenuKit::image(s, Color::white(), picture);
        return s;
    };
}

// The icon, the name and the info text are left empty for the caller to fill in. Only the number
// of stars is fixed here, and 0 leaves the row empty.
GameObject* buildPropCard(World& w, const std::string& name, GameObject* parent, Vec2 position, int stars) {
    GameObject* card = MenuKit::node(w, name, parent, Vec2(0.5f), position, Vec2(250, 380));
    eng::Image* face = MenuKit::image(card, Color::white(), MenuKit::panelFace(hex("2A2440"), Palette::panelEdge()), true);
    face->type = eng::ImageType::Sliced;
    face->border = {22, 22, 22, 22};
    MenuKit::picture(w, "iconBg", card, Vec2(0, 75), Vec2(150, 150), Color::white(), MenuKit::disc(hex("3E3658"), hex("5A5078")));
    MenuKit::picture(w, "icon", card, Vec2(0, 75), Vec2(130, 130), Color::white());
    MenuKit::text(w, "txtName", card, Vec2(0, -25), Vec2(240, 56), "", 36, Palette::ink());
    MenuKit::text(w, "txtInfo", card, Vec2(0, -90), Vec2(236, 80), "", 36, hex("D8E8FF"));
    GameObject* row = MenuKit::node(w, "plStars", card, Vec2(0.5f), Vec2(0, -150), Vec2(230, 40));
    // Taken once before the loop, because each call of starTemplate() paints a new star picture.
    const eng::Prefab star = starTemplate();
    for (int i = 0; i < stars; ++i) {
        GameObject* s = star(w, row);
        s->setName("star" + std::to_string(i));
        // One star stands where a lone star of the chest's cards begins.
        s->transform().setLocalPosition(Vec3(stars == 1 ? -85.0f : float(i - 2) * 40.0f, 0, 0));
    }
    return card;
}

// The row is just wide enough for three panels whose centres lie one spacing apart. In the battle,
// 280 wide with a spacing of 290, they stand at -290, 0 and 290 with gaps of 10, in a row of 2 *
// 290 + 280 = 860.
GameObject* buildBlessingPanels(World& w, GameObject* parent, Vec2 anchor, Vec2 position, float panelWidth, float spacing) {
    GameObject* row = MenuKit::node(w, "PanelBlessings", parent, anchor, position, Vec2(2 * spacing + panelWidth, 130));
    // The index of a kind also goes into its panel's name. The battle scene hides panels without
    // time left by that name, using the same order in its own list, so the two lists must change
    // together.
    const TIMERTYPE kinds[3] = {TIMERTYPE::divineGdTime, TIMERTYPE::divineAttackTime, TIMERTYPE::divineRateTime};
    for (int i = 0; i < 3; ++i) {
        GameObject* p = MenuKit::panel(w, "PanelPropDivine" + std::to_string(i), row, Vec2(float(i - 1) * spacing, 0),
                                       Vec2(panelWidth, 120));
        // The panels only show something, so their faces let touches through to what lies behind.
        p->GetComponent<eng::Image>()->raycastTarget = false;
        MenuKit::text(w, "txtDivineTitle", p, Vec2(0, 28), Vec2(panelWidth - 20, 50), PanelPropDivine::blessingName(kinds[i]),
                      36, Palette::gold());
        MenuKit::text(w, "txtShengyu", p, Vec2(-70, -28), Vec2(120, 46), "剩余", 36, Palette::ink());
        MenuKit::text(w, "txtCount", p, Vec2(50, -28), Vec2(160, 46), "", 36, hex("9CFFB0"));
        p->AddComponent<PanelPropDivine>()->timeType = kinds[i];
    }
    return row;
}

GameObject* buildRecordPanel(World& w, GameObject* parent, Vec2 anchor, Vec2 position) {
    // The panel is the button; the tip stands above it, flush with its right edge, so that a
    // panel placed at the screen's right edge keeps every tip inside the screen.
    GameObject* panel = MenuKit::node(w, "PanelRecord", parent, anchor, position, Vec2(170, 150));
    eng::Button* button = MenuKit::button(w, "BtnRecord", panel, Vec2(0), Vec2(170, 150), "", hex("3A3350"), 36);
    GameObject* buttonObject = button->gameObject();
    // The caption sits under the icon: the stock caption makes way for "RecordText".
    if (GameObject* stock = buttonObject->Find("Text")) stock->setName("Caption");
    // The same list gives the icon its first picture and the component its states. It must not be
    // empty, since entry 0 is read straight away.
    const auto icons = ContentCatalog::recordStateImage();
    MenuKit::picture(w, "RecordIcon", buttonObject, Vec2(0, 18), Vec2(80, 80), Color::white(), icons[0]);
    MenuKit::text(w, "RecordText", buttonObject, Vec2(0, -46), Vec2(170, 48), "开始录制", 36, Palette::ink());
    // The centre at 85 - 160 = -75 puts the right edge of the 320 wide tip at 85, half the panel's
    // width. Its lower edge, 104 - 24 = 80, clears the panel's top at 75.
    MenuKit::text(w, "RecordTipText", panel, Vec2(85 - 160, 104), Vec2(320, 48), "", 36, Palette::gold(),
                  eng::TextAnchor::MiddleRight);
    auto* record = panel->AddComponent<PanelRecord>();
    record->recordStateImage = icons;
    // The listener keeps a plain pointer to the component. The button is a child of the panel that
    // owns it, so the two go together when the panel is destroyed.
    button->onClick.AddListener([record] { record->onBtnRecordClick(); });
    return panel;
}

}  // namespace MainSceneParts
