#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

// The interface's pictures, all in one style: a soft drop shadow, a dark outline, a
// gradient body and a light sheen on top; gold for what matters. Buttons and panels are
// meant to be drawn sliced (sliceBorder gives the corners to keep), so one picture serves
// every size.
class UiSkin {
public:
    enum class ButtonStyle { Red, Gold, Jade, Blue, Grey };
    enum class PanelStyle { Night, Parchment, Cinnabar };

    // 320 x 136, a raised button with a darker lip below.
    static std::shared_ptr<eng::Texture> button(ButtonStyle style);
    static eng::SliceBorder buttonBorder();
    // 256 x 256, a panel with an inner line and corner ornaments.
    static std::shared_ptr<eng::Texture> panel(PanelStyle style);
    static eng::SliceBorder panelBorder();
    // 256 x 256, the frame around a prop of level 0..4 (clear inside): gems from level 2,
    // a crown from level 4.
    static std::shared_ptr<eng::Texture> levelFrame(int level);
    // 256 x 256, the round gold frame of the player's avatar (clear inside).
    static std::shared_ptr<eng::Texture> avatarFrame();
    // 256 x 48: a bar's dark track and its white fill (tint the fill; draw it Filled).
    static std::shared_ptr<eng::Texture> barTrack();
    static std::shared_ptr<eng::Texture> barFill();
    static eng::SliceBorder barBorder();
    // 256 x 256, a soft round light (the title step's flash, glows behind cards).
    static std::shared_ptr<eng::Texture> glowDisc();
    // 256 x 256, rays of light fanning out, for a card of a rare prop.
    static std::shared_ptr<eng::Texture> rays();
    // 512 x 96, a dark translucent pill for tips and toasts.
    static std::shared_ptr<eng::Texture> toast();
    // 128 x 128, a round check box and its tick.
    static std::shared_ptr<eng::Texture> checkBox();
    static std::shared_ptr<eng::Texture> checkMark();

    // 256 x 384, a prop card: a panel with a band of the level's colour on top (level 0..4).
    static std::shared_ptr<eng::Texture> card(int level);
    // The chest drawn in the interface: its body (360 x 220) and its lid (360 x 140), the lid
    // hinged on its bottom left corner.
    static std::shared_ptr<eng::Texture> chestBody();
    static std::shared_ptr<eng::Texture> chestLid();

    static std::string styleName(ButtonStyle style);
    static std::string styleName(PanelStyle style);
};
