#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/foundation/PropEntity.h"

namespace eng {
class Texture;
}

// Binds a catalogue prop to a prop card: children "txtName", "txtInfo", "icon" and "plStars"
// with "star0".."star4".
class UIProp : public eng::Behaviour {
public:
    std::vector<std::shared_ptr<eng::Texture>> weaponIconList;  // by level 0..4
    std::vector<std::shared_ptr<eng::Texture>> bookIconList;    // by level 0..4
    std::vector<eng::Color> titleColorList;                     // by level 0..4

    void bindPropInfo(const PropEntity& propEntity);

    // The effect text of a prop ("增加0.5伤害"); empty for a weapon.
    static std::string effectText(const PropEntity& propEntity);
    // What taking the prop gives, for a card or a slot: the effect text, or for a weapon the
    // nothing a catalogue weapon adds, so that no card keeps the line of the prop before it.
    // Empty for a level outside the tables.
    static std::string effectLine(const PropEntity& propEntity);
    static constexpr const char* kNoBonusLine = "无属性加成";
    // Lays the row's active stars out side by side around the row's middle, `spacing` apart,
    // so that a card of one star shows it centred like a card of five.
    static void centreStars(eng::GameObject* stars, float spacing);
};
