#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/foundation/BallsEntity.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

// The player's character: steered left and right by dragging, carrying up to three guns,
// turning every collected prop into a change of the combat statistics, swapping its model at
// each title step, dying on a touch and carrying out a revive. It never moves forward.
class PlayerCol : public eng::Behaviour {
public:
    // The player of the current battle scene, set when it wakes.
    static PlayerCol* instance;

    // Pick-up effect per prop level 0..4; entry 4 also marks a model swap above title 0.
    std::vector<eng::Prefab> playerEffects;
    float horizontal_speed = 0.7f;
    float min_x = -4;
    float max_x = 4;
    eng::Vec2 presspos{0, 0};
    eng::Vec2 actualpos{0, 0};
    // The first gun, the child "ejector"; later guns are copies of ejectorTemplate, the
    // template the first gun was built from.
    eng::GameObject* ejector = nullptr;
    eng::Prefab ejectorTemplate;
    std::vector<eng::GameObject*> ejectorList;
    int maxEjector = 3;
    float playerAnimSpeed = 1.3f;
    eng::Animator* playerAnim = nullptr;
    std::string enemyDieName;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AddPlayerProp(const BallsEntity& ballsEntity);
    void updatePlayerAttribute(const BallsEntity& ballsEntity, bool ifShowTips);
    void addBullet(const BallsEntity& ballsEntity);
    void changePlayerModel(int level);
    void changeAnimState();
    void die(const std::string& sEnemyDieName);
    void exeRevive();
    // A deadly touch knocks the shown model over to this local pose.
    static constexpr eng::Vec3 kFallenPose{0, 0, 80};
    static constexpr float kFallSeconds = 0.35f;

    // Children named so are models kept switched off for their title's next step.
    static constexpr const char* kSpareModelName = "spareModel";

    // Lane units a drag of one design pixel moves the hero at sensitivity 1: a 60 fps frame's
    // share, so that a drag feels as it did on a 1080-wide phone at 60 frames a second.
    static constexpr float kLanePerDesignPixel = 1.0f / 60.0f;
    // Finger positions are read in steps of 1/kDesignGrid design pixel.
    static constexpr float kDesignGrid = 64;
    // The design-pixel x of a finger position on a screen of that size, on that grid.
    static float designX(eng::Vec2 screenPosition, eng::Vec2 screenSize);
    // How far along the lane a horizontal finger motion of designPixels moves the hero.
    static float laneTravel(float designPixels, float sensitivity);

private:
    // The title's model on show, or nullptr.
    eng::GameObject* shownModel() const;
    // Every model of the hero upright again after a fall.
    void standUp();
    // Follows the finger; the hero moves with it only when moves holds.
    void steer(bool moves);
    // A copy of playerEffects[index] at the character's position: a finished earlier copy
    // switched on again when there is one (a title step at the top title makes one a second).
    eng::GameObject* spawnEffect(size_t index);
    // Puts away the shown model: switched off and renamed when kept, removed otherwise.
    void putAwayModel(eng::GameObject* model);

    // Each title's model as first copied, by title level: a step back to a title shows it again,
    // its clip from the start, instead of copying the template anew.
    std::vector<std::weak_ptr<eng::GameObject>> keptModels_;
    // The copies made of each pick-up effect, by index of playerEffects.
    std::vector<std::vector<std::weak_ptr<eng::GameObject>>> keptEffects_;
};
