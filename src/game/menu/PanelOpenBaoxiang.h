#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/foundation/PropEntity.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class Texture;
}  // namespace eng

// A chest that lays out three random props at once: the player picks one (the middle one to
// begin with) or takes all three, and the battle starts with them. It serves once per visit
// of the menu scene: both ways out load the battle.
class PanelOpenBaoxiang : public eng::Behaviour {
public:
    static constexpr float fadeSeconds = 0.5f;
    static constexpr float revealSeconds = 0.5f;
    static constexpr float cardY = -30;
    static constexpr float cardSpacing = 270;

    // --- set by the scene ---
    eng::GameObject* plProps = nullptr;  // holds "props": the cards and the frame "selectProp"
    eng::Animator* animtor = nullptr;    // the chest, with a state "BoxOpen"
    eng::GameObject* btnOpen = nullptr;  // hidden once the chest opens
    eng::Prefab prop;                    // one card: "txtName", "txtInfo", "icon", "plStars"/"star0"
    eng::Prefab star;                    // the card's star picture, copied once per level above 0
    std::vector<std::shared_ptr<eng::Texture>> weaponIconList;
    std::vector<std::shared_ptr<eng::Texture>> bookIconList;
    std::vector<eng::Color> titleColorList;
    // How long after the chest opens the cards are revealed (the length of its animation).
    float showPropsDelay = 0.8f;

    // --- run time ---
    eng::Image* bg = nullptr;
    eng::Image* propSelect = nullptr;
    std::vector<PropEntity> dataPropEntity;
    std::vector<PropEntity> passPropEntity;

    PanelOpenBaoxiang();
    void OnEnable() override;
    void Start() override;

    void openBaoXiang();
    void showProps();
    void propClick(eng::Vec3 position, const std::string& btnPropName);
    void startGame();
    void btnGetAll();

private:
    void bindBaoXiangData();
    void bindPropInfo(eng::GameObject* card, const PropEntity& propEntity);
    void startBattleWith(const std::vector<PropEntity>& props);
    eng::GameObject* propsHolder() const;
    bool started_ = false;
    bool opened_ = false;
};
