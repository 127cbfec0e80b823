#include "game/foundation/UIProp.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameConst.h"

namespace {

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

void UIProp::bindPropInfo(const PropEntity& propEntity) {
    eng::GameObject* card = gameObject();
    const int level = propEntity.propLevel;
    if (auto* name = widget<eng::Text>(card, "txtName")) {
        name->setText("《" + propEntity.propName + "》");
        if (hasEntry(titleColorList, level)) name->color = titleColorList[size_t(level)];
    }
    // A weapon has no effect text: the card keeps what it showed.
    if (std::string effect = effectText(propEntity); !effect.empty()) {
        if (auto* info = widget<eng::Text>(card, "txtInfo")) info->setText(effect);
    }
    if (auto* icon = widget<eng::Image>(card, "icon")) {
        const auto& icons = propEntity.propType != 0 ? bookIconList : weaponIconList;
        if (hasEntry(icons, level)) icon->sprite = icons[size_t(level)];
    }
    if (level >= 0) {
        if (eng::GameObject* stars = card->Find("plStars")) {
            for (int i = 0; i < GameConst::PROP_LEVEL_COUNT; ++i)
                if (eng::GameObject* star = stars->Find("star" + std::to_string(i))) star->SetActive(level >= i);
        }
    }
}
