#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

// Small round icons for the interface, 128 x 128, in the skin's style (a coloured disc with
// a dark outline, a white glyph): what the HUD, the menu buttons and the panels show.
class HudIcons {
public:
    enum class Icon {
        Merit,      // 功德: a golden coin
        Damage,     // a sword
        Rate,       // a lightning bolt
        Range,      // a target
        Timer,      // a clock
        Advert,     // a film frame with a play mark (imgAdIcon)
        Settings,   // a gear
        Rank,       // a trophy
        Share,      // three joined nodes
        SoundOn,
        SoundOff,
        Back,       // an arrow to the left
        Chest,      // a treasure chest
        Divine,     // a lot tube
        Desktop,    // a phone with a plus
        Record,     // a red dot in a ring
        Stop,       // a square
    };
    static std::shared_ptr<eng::Texture> icon(Icon which);
    static std::string name(Icon which);
    static std::vector<Icon> all();

    // MainUI.btnOpenBoxSprite: 0 the free first prop (a chest), 1 a further prop (a chest
    // with the advert mark).
    static std::vector<std::shared_ptr<eng::Texture>> btnOpenBoxSprite();
    // PanelRecord.recordStateImage: 0 idle, 1 recording, 2 recorded (share).
    static std::vector<std::shared_ptr<eng::Texture>> recordStateImage();
};
