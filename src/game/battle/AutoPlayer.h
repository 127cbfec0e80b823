#pragma once
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/battle/AutoPlayReport.h"
#include "game/foundation/BallsEntity.h"
#include "game/foundation/PropEntity.h"

namespace eng {
class GameObject;
}

// Plays the battle as a decent player would, through the same pointer a player uses: it drags
// to stand where its guns break the blocks it can break before they arrive and away from those
// it cannot, takes the best card of a prop choice, and accepts a revive for an advert a limited
// number of times. When the run is over it fills its report and asks the world to stop.
class AutoPlayer : public eng::Behaviour {
public:
    // Adverts for a revive the bot may ask for.
    int revivesAllowed = 0;
    // Game seconds after which the run is cut short; 0 for no bound.
    double maxGameSeconds = 0;
    // How fast a finger moves the character, in lane units per second.
    float maxSteerSpeed = 8;
    // Whether to ask the world to stop once the run is over.
    bool quitWhenDone = true;

    AutoPlayReport report;
    bool finished() const { return finished_; }

    void Update() override;

    // A block on the lane as the bot sees it.
    struct Threat {
        float x = 0;  // across the lane, as the character's x
        float z = 0;  // along the lane, from the character
        int health = 0;
        float value = 1;     // what breaking it is worth
    };
    // The statistics that decide what the guns can break.
    struct Firepower {
        std::vector<float> gunOffsets;  // x of each gun relative to the character
        float damagePerHit = 1;         // rounded up, as blocks take it
        float firingRate = 0.5f;
        float range = 12;
        float laneSpeed = 3;            // blocks' speed towards the character
    };

    // Where the character should stand: the lane position from minX to maxX with the best score
    // (blocks broken, none touched, least movement from `from`).
    static float chooseLane(const std::vector<Threat>& threats, const Firepower& fire, float from, float minX,
                            float maxX, float steerSpeed);
    // How good standing at x is; below zero when a block would reach the character there.
    static float laneScore(const std::vector<Threat>& threats, const Firepower& fire, float x, float from,
                           float steerSpeed);
    // The player's statistics that props change.
    struct Strength {
        float damage = 1;
        float firingRate = 0.5f;
        float range = 12;
        int guns = 1;
    };
    // How many times the player's damage per second (range counted as firing time) grows
    // when b is applied; 1 for a prop that changes nothing.
    static float gain(const BallsEntity& b, const Strength& now);
    // The card worth most to the player; -1 for an empty offer.
    static int bestCard(const std::vector<PropEntity>& offer, const Strength& now);
    // What breaking a block that carries b is worth.
    static float propValue(const BallsEntity& b, const Strength& now);

private:
    void steer();
    void releasePointer();
    // Presses and releases the pointer on a widget, over two frames.
    void tap(eng::GameObject* widget);
    void handleChoice();
    void handleDefeat();
    void finish(const char* result);
    // What the bot sees this frame, in storage kept from frame to frame.
    const std::vector<Threat>& threats();
    const Firepower& firepower();
    static Strength strength();

    bool finished_ = false;
    bool held_ = false;
    eng::Vec2 pointer_{0, 0};  // screen pixels, as queued
    float fingerX_ = 540;       // the same finger in design pixels, on the character's grid
    std::optional<eng::Vec2> releaseAt_;  // a tap's release, due next frame
    float target_ = 0;
    double choiceOpenedAt_ = -1;
    double deathAt_ = -1;
    bool reviveAsked_ = false;
    bool wasDead_ = false;
    std::vector<Threat> threats_;
    Firepower fire_;
};
