#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "game/foundation/PropEntity.h"
#include "game/platform/AndroidSdk.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Texture;
}  // namespace eng

// The main-menu screen: the best title and the floor to challenge next, the treasure chest
// that hands out up to three starting props (the first free, each further one and every
// re-roll for an advert), and the ways to the level select, divination, leaderboard, settings,
// sharing, the desktop-shortcut reward, the host's more-games page and the age-rating notice.
// On first entry it also creates the PassData object that carries props and floor into battle.
class MainUI : public eng::Behaviour, public MainMenuReplies {
public:
    // The live menu; the level select, the leaderboard rows and the host bridge reach it.
    static MainUI* instance;

    static constexpr int maxProps = 3;
    static constexpr float overlayFadeSeconds = 0.5f;
    static constexpr float stepSeconds = 0.5f;  // between the chest's steps
    static constexpr int desktopRewardDraws = 5;
    static constexpr const char* lockedStartTip = "先打开宝箱获得一件宝物";

    // Camera views (local position; rotation about the horizontal axis).
    static constexpr eng::Vec3 menuViewPosition{0, 2.63f, -5};
    static constexpr float menuViewPitch = 19.45f;
    static constexpr eng::Vec3 levelViewPosition{-36, 2.63f, -5};
    static constexpr eng::Vec3 divineViewPosition{14.12f, 2.98f, 5.42f};
    static constexpr float divineViewPitch = 27.45f;

    // --- set by the scene ---
    eng::Prefab passData;
    eng::GameObject* mCamera = nullptr;
    eng::GameObject* PanelOpenBox = nullptr;  // the chest overlay: "bg" and the offer card panel
    eng::GameObject* panelProp = nullptr;     // "propBg", "prop" (a UIProp card), "txtChangeTips"
    eng::GameObject* myProps = nullptr;       // "bgMyProp0".."bgMyProp2"
    eng::Animator* animtor = nullptr;         // the chest, with a state "BoxOpen"
    std::vector<std::shared_ptr<eng::Texture>> titleList;         // by title 0..7
    std::vector<std::shared_ptr<eng::Texture>> bookIconList;      // by prop level 0..4
    std::vector<std::shared_ptr<eng::Texture>> weaponIconList;    // by prop level 0..4
    std::vector<eng::Color> propColorList;                        // by prop level 0..4
    std::vector<std::shared_ptr<eng::Texture>> btnOpenBoxSprite;  // 0 the free prop, 1 a further one
    eng::Prefab adTips;
    eng::GameObject* panelRank = nullptr;
    eng::GameObject* panelSetting = nullptr;
    eng::GameObject* panelLevel = nullptr;
    eng::GameObject* panelDivine = nullptr;
    eng::GameObject* panelCadpa = nullptr;
    // The three-card chest (PanelOpenBaoxiang), opened from the menu's chest stand.
    eng::GameObject* panelBaoXiang = nullptr;

    // --- run time ---
    std::vector<PropEntity> passPropEntity;
    std::optional<PropEntity> propEntity;  // the offer on the card; none when no offer is open
    eng::Image* panelOpenBoxBg = nullptr;
    eng::Button* btnQiFu = nullptr;
    eng::Text* txtDivineCount = nullptr;
    eng::Text* txtChangeTips = nullptr;
    int divineSecond = 0;

    MainUI();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Button handlers.
    void btnStartClick();
    void btnOpenBox();
    void btnPropChangeClick();
    void btnPropCloseClick();
    void btnQianDaoClick();
    void btnRankClick();
    void btnSettingClick();
    void btnShareClick();
    void btnDesktopClick();
    void btnDivineClick();
    void btnCadpaClick();
    void panelCadpaClose();
    void btnMoreGameClick();
    void btnBaoXiangClick();
    // The greyed start button shown while no prop is held: it says what to do first.
    void btnStartLockedClick();

    // The host's answers to the chest's adverts.
    void antherSuccess() override;
    void changeSuccess() override;

    void openBaoXiang();
    void showPropPanel();
    void setMainUIInfo();
    void setTitleInfo();
    void setQiuQianState();
    void setDesktopButtonState();
    void changeCameraPos(eng::Vec3 position);
    // Position and pitch together.
    void changeCameraView(eng::Vec3 position, float pitch);
    void showToast(const std::string& text);

private:
    void openChestOverlay();
    eng::Routine beginCount();
    eng::GameObject* child(const char* path) const;
    eng::Text* textAt(const char* path) const;

    std::optional<float> baoXiangHomeX_;  // the three-card chest's place beside the chest button
};
