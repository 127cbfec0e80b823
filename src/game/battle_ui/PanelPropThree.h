#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/foundation/BallsEntity.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/PropEntity.h"

// The pick-one-of-three prop offer after every boss but the floor's last. The run is paused
// while it is open; the player takes one card, or all three for a rewarded advert.
//
// Children: "bg" (the dimming image), "plBack" (the plate under the cards), "props" holding
// the cards "prop0".."prop2" (each a button with a UIProp), and "btnGetAll".
class PanelPropThree : public eng::Behaviour {
public:
    // The offer in card order; empty while none is open.
    std::vector<PropEntity> propListThree;

    // Draws and shows a new offer, then listens for the take-all advert.
    void OnEnable() override;
    void OnDisable() override;
    // Connects the three cards.
    void Start() override;

    void bindPropInfo();
    // Grants card index (0..2) with its pick-up effect and sound.
    void selectOneProp(int index);
    // Asks the host for the advert that grants all three; the offer stays open meanwhile.
    void selectAllProp();
    void getAllSuccess(const EventInfo& obj);
    // Grants all three, statistics only.
    void selectThreeProp();

    // A prop-table row as the record the player applies. A row without an effect flag (a
    // weapon) becomes a rate book worth 0, which changes nothing.
    static BallsEntity convertPropEntityToBallsEntity(const PropEntity& propEntity);
    // The card's effect line: a book's increment, or for a weapon the nothing that taking it
    // here gives (see convertPropEntityToBallsEntity), so that no card keeps the line of the
    // prop it showed before.
    static std::string effectLine(const PropEntity& propEntity);
    static constexpr const char* kNoBonusLine = "无属性加成";
    // Resting alphas of the dimming image and of the plate "plBack" under the cards.
    static constexpr float kDimAlpha = 0.6f;
    static constexpr float kPlateAlpha = 0.72f;

private:
    // Closes the offer and resumes the run.
    void close();
};
