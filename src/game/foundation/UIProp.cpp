/*
 * Fills a prop card from one catalogue row: name and colour, effect line, icon, then the stars,
 * which are centred last. bindPropInfo looks up the card's children by name on each call and skips
 * a widget it can't find. The level picks the entry in the colour, icon and effect tables, and is
 * checked against their bounds before use.
 */
#include "game/foundation/UIProp.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameConst.h"

namespace {

// The sign is tested before the cast, because -1 as size_t would become a huge number. A level
// without an entry leaves the widget's colour or sprite as it was.
template <class List>
bool hasEntry(const List& list, int index) {
    return index >= 0 && size_t(index) < list.size();
}

template <class T>
T* widget(eng::GameObject* card, const char* child) {
    eng::GameObject* object = card->Find(child);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// The flags are tested in the order rate, damage, range, and the first equal to 1 wins: a prop
// with both rate and damage set shows its rate alone.
std::string UIProp::effectText(const PropEntity& p) {
    const int level = p.propLevel;
    if (level < 0 || level >= GameConst::PROP_LEVEL_COUNT) return {};
    if (p.propAddRate == 1) return GameConst::getAddPropWord(GameConst::propAddRateList[size_t(level)], PROPBOOKTYPE::Rate);
    if (p.propAddDamage == 1)
        return GameConst::getAddPropWord(GameConst::propAddDamageList[size_t(level)], PROPBOOKTYPE::Damage);
    if (p.propAddRange == 1)
        return GameConst::getAddPropWord(GameConst::propAddRangeList[size_t(level)], PROPBOOKTYPE::Range);
    return {};
}

std::string UIProp::effectLine(const PropEntity& p) {
    // effectText is empty for a bad level as well as for no bonus, so the level is tested here
    // first to keep kNoBonusLine for the second case.
    if (p.propLevel < 0 || p.propLevel >= GameConst::PROP_LEVEL_COUNT) return {};
    std::string text = effectText(p);
    return text.empty() ? kNoBonusLine : text;
}

void UIProp::bindPropInfo(const PropEntity& propEntity) {
    eng::GameObject* card = gameObject();
    const int level = propEntity.propLevel;
    if (auto* name = widget<eng::Text>(card, "txtName")) {
        name->setText("《" + propEntity.propName + "》");
        if (hasEntry(titleColorList, level)) name->color = titleColorList[size_t(level)];
    }
    if (std::string effect = effectLine(propEntity); !effect.empty()) {
        if (auto* info = widget<eng::Text>(card, "txtInfo")) info->setText(effect);
    }
    if (auto* icon = widget<eng::Image>(card, "icon")) {
        const auto& icons = propEntity.propType != 0 ? bookIconList : weaponIconList;
        if (hasEntry(icons, level)) icon->sprite = icons[size_t(level)];
    }
    if (level >= 0) {
        if (eng::GameObject* stars = card->Find("plStars")) {
            // Levels count from 0, so level 2 lights star0, star1 and star2.
            for (int i = 0; i < GameConst::PROP_LEVEL_COUNT; ++i)
                if (eng::GameObject* star = stars->Find("star" + std::to_string(i))) star->SetActive(level >= i);
            // The spacing the card was built with, from its first two stars.
            eng::GameObject* first = stars->Find("star0");
            eng::GameObject* second = stars->Find("star1");
            if (first && second)
                centreStars(stars, std::abs(second->transform().localPosition().x - first->transform().localPosition().x));
        }
    }
}

void UIProp::centreStars(eng::GameObject* stars, float spacing) {
    if (!stars) return;
    std::vector<eng::GameObject*> shown;
    // Hidden stars take no place in the row, so SetActive must have run on the stars before this
    // call.
    for (eng::GameObject* c : stars->transform().children())
        if (c->activeSelf() && !c->isDestroyed()) shown.push_back(c);
    // The row spans one gap fewer than it has stars and starts half that span left of zero: three
    // stars 40 apart land at -40, 0 and 40. The size test keeps the unsigned subtraction from
    // wrapping on an empty row.
    const float first = -0.5f * spacing * float(shown.size() > 0 ? shown.size() - 1 : 0);
    for (size_t i = 0; i < shown.size(); ++i) {
        const eng::Vec3 at = shown[i]->transform().localPosition();
        shown[i]->transform().setLocalPosition(eng::Vec3(first + spacing * float(i), at.y, at.z));
    }
}
