/*
 * Enabling the panel draws three rows into propListThree, binds them to the cards and brings the
 * panel in with tweens. From there two paths lead out: a card press grants its row through
 * AddPlayerProp, and the take-all event applies the whole list through updatePlayerAttribute. Each
 * path takes its copy of the rows first, hides the panel, grants, and ends in close(), which
 * empties the list and sets the game state back to BEGIN. The list index is the link between a
 * card and its row, so the order of rows must match the card names.
 */
#include "game/battle_ui/PanelPropThree.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/UIProp.h"
#include "game/platform/AndroidSdk.h"

namespace {
constexpr const char* kGetAllSuccess = "getAllSuccess";
// Shared by the scaling and both fades, so the cards, the dimming and the plate arrive together.
constexpr float kShowSeconds = 0.3f;
}  // namespace

void PanelPropThree::OnEnable() {
    bindPropInfo();
    EventCenter::Instance().AddEventListener(kGetAllSuccess, EventListener(this, &PanelPropThree::getAllSuccess));
}

// Must name the same event, object and method as OnEnable, or the registration made there would
// not be matched.
void PanelPropThree::OnDisable() {
    EventCenter::Instance().RemoveEventListener(kGetAllSuccess, EventListener(this, &PanelPropThree::getAllSuccess));
}

// Connected here and not in OnEnable, which draws every new offer and would add another listener
// to each card every time.
void PanelPropThree::Start() {
    eng::GameObject* props = gameObject()->Find("props");
    if (!props) return;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* card = props->Find("prop" + std::to_string(i));
        // The index is captured by value, so each card keeps its own number after the loop has
        // moved on.
        if (auto* button = card ? card->GetComponent<eng::Button>() : nullptr)
            button->onClick.AddListener([this, i] { selectOneProp(i); });
    }
}

void PanelPropThree::bindPropInfo() {
    propListThree.clear();
    eng::GameObject* bgObj = gameObject()->Find("bg");
    eng::Image* bg = bgObj ? bgObj->GetComponent<eng::Image>() : nullptr;
    eng::GameObject* props = gameObject()->Find("props");
    eng::GameObject* getAll = gameObject()->Find("btnGetAll");
    eng::GameObject* plateObj = gameObject()->Find("plBack");
    eng::Image* plate = plateObj ? plateObj->GetComponent<eng::Image>() : nullptr;
    // The last opening left these at their resting alphas and full scale, so the starting values
    // are set again before the tweens. The plate loses only its alpha and keeps its tint.
    if (bg) bg->color = eng::Color(0, 0, 0, 0);
    if (plate) plate->color.a = 0;
    for (eng::GameObject* o : {props, getAll})
        if (o) o->transform().setLocalScale(eng::Vec3(0));

    for (int i = 0; i < 3; ++i) {
        // The row is stored even if its card is missing, which keeps row i in step with card
        // "prop" + i.
        propListThree.push_back(GameConst::getPropRandom());
        eng::GameObject* card = props ? props->Find("prop" + std::to_string(i)) : nullptr;
        if (auto* binder = card ? card->GetComponent<UIProp>() : nullptr) binder->bindPropInfo(propListThree.back());
        if (eng::GameObject* infoObj = card ? card->Find("txtInfo") : nullptr)
            if (auto* info = infoObj->GetComponent<eng::Text>()) info->setText(effectLine(propListThree.back()));
    }

    for (eng::GameObject* o : {props, getAll})
        if (o) eng::DOScale(o->transform(), 1, kShowSeconds);
    if (bg) eng::DOFade(*bg, kDimAlpha, kShowSeconds);
    if (plate) eng::DOFade(*plate, kPlateAlpha, kShowSeconds);
    AudioManager::PlayAudioEffectC(GameConst::AU_SHOW_PROP);
}

void PanelPropThree::selectOneProp(int index) {
    // A second press in the frame the offer closed finds it empty.
    if (index < 0 || index >= int(propListThree.size())) return;
    // Copied out because close() empties the list; the grant then does not depend on the list's
    // storage.
    const PropEntity chosen = propListThree[size_t(index)];
    gameObject()->SetActive(false);
    if (PlayerCol* player = PlayerCol::instance) player->AddPlayerProp(convertPropEntityToBallsEntity(chosen));
    close();
}

// Grants nothing itself: the rows are handed out when the "getAllSuccess" event arrives.
void PanelPropThree::selectAllProp() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    if (AndroidSdk* sdk = AndroidSdk::Instance) sdk->sendMsg(AndroidSdk::args_ad_getall);
}

void PanelPropThree::getAllSuccess(const EventInfo&) { selectThreeProp(); }

void PanelPropThree::selectThreeProp() {
    const std::vector<PropEntity> offer = propListThree;
    gameObject()->SetActive(false);
    if (UIGame* hud = UIGame::instance()) hud->propTipsEffect("获得三个道具");
    if (PlayerCol* player = PlayerCol::instance)
        for (const PropEntity& p : offer) player->updatePlayerAttribute(convertPropEntityToBallsEntity(p), false);
    close();
}

// Ends the PAUSE that UIGame::showPanelPropList set.
void PanelPropThree::close() {
    propListThree.clear();
    if (GameController* gc = GameController::instance()) gc->gameState = GAMESTATE::BEGIN;
}

// The flags are tested in the order damage, rate, range, and the first one equal to 1 decides the
// type. A row of level 2 with only propAddRate set becomes a BOOK_RATE worth propAddRateList[2].
BallsEntity PanelPropThree::convertPropEntityToBallsEntity(const PropEntity& p) {
    BallsEntity b;
    b.ballsLevel = p.propLevel;
    b.ballsModel = p.propLevel;
    b.ballsName = p.propName;
    // A level outside the tables still gets its book type but adds 0. L falls back to 0 because a
    // negative level cast to size_t would become a huge index.
    const bool knownLevel = p.propLevel >= 0 && p.propLevel < GameConst::PROP_LEVEL_COUNT;
    const size_t L = knownLevel ? size_t(p.propLevel) : 0;
    if (p.propAddDamage == 1) {
        b.ballsType = BALLSTYPE::BOOK_DAMAGE;
        b.ballsAddValue = knownLevel ? GameConst::propAddDamageList[L] : 0;
    } else if (p.propAddRate == 1) {
        b.ballsType = BALLSTYPE::BOOK_RATE;
        b.ballsAddValue = knownLevel ? GameConst::propAddRateList[L] : 0;
    } else if (p.propAddRange == 1) {
        b.ballsType = BALLSTYPE::BOOK_RANGE;
        b.ballsAddValue = knownLevel ? GameConst::propAddRangeList[L] : 0;
    } else {
        b.ballsType = BALLSTYPE::BOOK_RATE;
        b.ballsAddValue = 0;
    }
    return b;
}

std::string PanelPropThree::effectLine(const PropEntity& p) {
    std::string line = UIProp::effectText(p);
    return line.empty() ? kNoBonusLine : line;
}
