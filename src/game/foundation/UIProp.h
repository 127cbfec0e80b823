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

    // The effect text of a prop ("增加0.5伤害"); empty for a weapon, whose card keeps its text.
    static std::string effectText(const PropEntity& propEntity);
};
