/*
 * Opens a chest with three random props and carries the chosen one, or all three, into the battle.
 * OnEnable darkens the background and sets a timer; the timer or the open button runs
 * openBaoXiang, which deals the cards once while plProps is hidden and later lets showProps scale
 * them up. dataPropEntity holds the dealt props in card order and passPropEntity the current
 * choice. startBattleWith copies one of the two lists to PassData before loading the game scene.
 */
#include "game/menu/PanelOpenBaoxiang.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PassData.h"
#include "game/foundation/UIProp.h"
#include "game/menu/AAManager.h"

PanelOpenBaoxiang::PanelOpenBaoxiang() {
    registerMethod("openBaoXiang", [this] { openBaoXiang(); });
    registerMethod("showProps", [this] { showProps(); });
}

eng::GameObject* PanelOpenBaoxiang::propsHolder() const { return plProps ? plProps->Find("props") : nullptr; }

void PanelOpenBaoxiang::OnEnable() {
    if (eng::GameObject* o = gameObject()->Find("bg")) bg = o->GetComponent<eng::Image>();
    if (bg) {
        bg->color = eng::Color(0, 0, 0, 0);
        eng::DOFade(*bg, 0.9f, fadeSeconds);
    }
    if (!opened_) Invoke("openBaoXiang", fadeSeconds);
}

void PanelOpenBaoxiang::Start() {
    // The lists are emptied below, so a second Start after the deal would lose the props; started_
    // prevents that.
    if (started_) return;
    started_ = true;
    DataManager::Instance().init();
    if (eng::GameObject* holder = propsHolder())
        if (eng::GameObject* frame = holder->Find("selectProp")) {
            // x = 0 is the place of the middle card, the one bindBaoXiangData chooses by default.
            frame->transform().setLocalPosition(eng::Vec3(0, cardY, 0));
            propSelect = frame->GetComponent<eng::Image>();
        }
    dataPropEntity.clear();
    passPropEntity.clear();
}

void PanelOpenBaoxiang::openBaoXiang() {
    // The open button and the timer both lead here; the cards are dealt once.
    if (opened_) return;
    opened_ = true;
    // If the button was faster than the timer, the pending call is dropped here.
    CancelInvoke("openBaoXiang");
    if (btnOpen) btnOpen->SetActive(false);
    if (plProps) plProps->SetActive(false);
    bindBaoXiangData();
    if (animtor) animtor->Play("BoxOpen", 0, 0);
    Invoke("showProps", showPropsDelay);
}

void PanelOpenBaoxiang::bindBaoXiangData() {
    eng::GameObject* holder = propsHolder();
    if (!holder || !prop) {
        eng::Debug::LogError("PanelOpenBaoxiang: no card template or no \"props\" under plProps");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* card = world().Instantiate(prop, holder);
        // The number in the name is the card's index in dataPropEntity; propClick reads it back.
        card->setName("prop" + std::to_string(i));
        card->transform().setLocalScale(eng::Vec3(1));
        // i - 1 puts the cards at -cardSpacing, 0 and +cardSpacing.
        card->transform().setLocalPosition(eng::Vec3(float(i - 1) * cardSpacing, cardY, 0));
        if (auto* button = card->GetComponent<eng::Button>()) {
            eng::GameObject* cardObject = card;
            button->onClick.AddListener([this, cardObject] {
                propClick(cardObject->transform().localPosition(), cardObject->name());
            });
        }
        // Drawn as every other prop is, by the one draw the chest and the battle share.
        const PropEntity drawn = GameConst::getPropRandom();
        bindPropInfo(card, drawn);
        dataPropEntity.push_back(drawn);
    }
    // Without a click the middle card counts as chosen, in line with where Start puts the frame.
    if (dataPropEntity.size() > 1) passPropEntity.push_back(dataPropEntity[1]);
    // The frame is drawn over the cards.
    if (eng::GameObject* frame = holder->Find("selectProp")) frame->transform().SetAsLastSibling();
}

void PanelOpenBaoxiang::bindPropInfo(eng::GameObject* card, const PropEntity& propEntity) {
    const int level = propEntity.propLevel;
    // A level outside this range keeps the colour and icon the card template came with.
    const bool known = level >= 0 && level < GameConst::PROP_LEVEL_COUNT;
    if (eng::GameObject* o = card->Find("txtName"))
        if (auto* name = o->GetComponent<eng::Text>()) {
            name->setText(propEntity.propName);
            if (known && size_t(level) < titleColorList.size()) name->color = titleColorList[size_t(level)];
        }
    if (std::string effect = UIProp::effectLine(propEntity); !effect.empty())
        if (eng::GameObject* o = card->Find("txtInfo"))
            if (auto* info = o->GetComponent<eng::Text>()) info->setText(effect);
    if (eng::GameObject* o = card->Find("icon"))
        if (auto* icon = o->GetComponent<eng::Image>()) {
            // Type 0 takes its icon from the weapons, any other type from the books.
            const auto& icons = propEntity.propType != 0 ? bookIconList : weaponIconList;
            if (known && size_t(level) < icons.size()) icon->sprite = icons[size_t(level)];
        }
    eng::GameObject* stars = card->Find("plStars");
    eng::GameObject* first = stars ? stars->Find("star0") : nullptr;
    if (!first) return;
    if (star)
        for (int c = 1; c <= level && c < GameConst::PROP_LEVEL_COUNT; ++c) {
            eng::GameObject* copy = world().Instantiate(star, stars);
            copy->setName("star" + std::to_string(c));
            copy->transform().setLocalScale(eng::Vec3(1));
            copy->transform().setLocalPosition(eng::Vec3(float(c) * 35 - 85, 0, 0));
        }
    // The row grows to the right from the first star's place; a card's grade reads best centred.
    UIProp::centreStars(stars, 35);
}

void PanelOpenBaoxiang::showProps() {
    if (!plProps) return;
    plProps->SetActive(true);
    // Set to zero before the tween, so the cards grow from nothing instead of standing at full
    // size.
    plProps->transform().setLocalScale(eng::Vec3(0));
    eng::DOScale(plProps->transform(), 1.0f, revealSeconds);
}

void PanelOpenBaoxiang::propClick(eng::Vec3 position, const std::string& btnPropName) {
    if (eng::GameObject* holder = propsHolder())
        if (eng::GameObject* frame = holder->Find("selectProp")) frame->transform().setLocalPosition(position);
    // One card at a time: a new choice replaces the old one, the default included.
    passPropEntity.clear();
    int index = -1;
    // Skips the four letters of "prop": "prop2" gives index 2. A name with no digits after them
    // leaves index at -1, and nothing is chosen.
    if (btnPropName.size() > 4) {
        const char* digits = btnPropName.data() + 4;
        std::from_chars(digits, btnPropName.data() + btnPropName.size(), index);
    }
    if (index >= 0 && size_t(index) < dataPropEntity.size()) passPropEntity.push_back(dataPropEntity[size_t(index)]);
}

void PanelOpenBaoxiang::startGame() { startBattleWith(passPropEntity); }

void PanelOpenBaoxiang::btnGetAll() { startBattleWith(dataPropEntity); }

void PanelOpenBaoxiang::startBattleWith(const std::vector<PropEntity>& props) {
    // Without a PassData carrier the scene still loads, but no props are handed over.
    if (eng::GameObject* carrier = world().Find(PassData::objectName))
        if (auto* pass = carrier->GetComponent<PassData>()) pass->passPropEntity = props;
    AAManager::Instance().LoadScene("GameScene");
}
