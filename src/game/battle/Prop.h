#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "game/foundation/BallsEntity.h"

namespace eng {
class GameObject;
class Transform;
class TextMesh;
class Collider;
}  // namespace eng

// One block on the lane: a spinning rock with its remaining health over it, a label naming the
// prop it carries and the prop's model inside. It comes down the lane; bullets wear it down;
// at zero it breaks and pays out its prop and orbs. Touching the player kills the player.
// Final: the bot looks every block up each frame, and GetComponent knows a final class by its type.
class Prop final : public eng::Behaviour {
public:
    int health = 30;
    // The block moves moveSpeed * 0.1 units per second along z.
    float moveSpeed = -30;
    BallsEntity ballsEntity;
    eng::TextMesh* hitText = nullptr;
    eng::GameObject* rock = nullptr;
    eng::Transform* rockTran = nullptr;
    eng::GameObject* propInfo = nullptr;
    std::shared_ptr<eng::Material> defaultMaterial;
    std::shared_ptr<eng::Material> hitMaterial;
    bool ifHitting = false;
    int hitTimer = 0;
    float mTextScale = 0.1f;
    float nTextScale = 1;
    bool ifDead = false;

    // Called by the spawner right after creating the block, before its Start.
    void setPropInfo(const BallsEntity& sBallsEntity, int shealth);
    // Breaks the block: the prop goes to the player, the block goes, orbs fly.
    void die();
    // Removes the block and tells the spawner.
    void destoryObj();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;

private:
    void findParts();
    void hit();
    void changeHealth(int value);
    void pulseStep();
    void setRockMaterial(const std::shared_ptr<eng::Material>& m);
    void moveEffect();
};
