#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/foundation/DivineEntity.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/GameConst.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Texture;
}  // namespace eng

// The divination screen: a lot is drawn from the tube on the 3D stage (free from the stock,
// free once the cool-down has run out, otherwise for an advert), the chosen stick turns and
// flies to the camera, and the result card shows its verse; a good lot starts its blessing.
class PanelDivine : public eng::Behaviour {
public:
    static constexpr int cooldownSeconds = 600;
    static constexpr int blessingSeconds = 600;
    static constexpr float tubeTopY = 1.2f;
    static constexpr float shakeLegSeconds = 0.3f;
    // Where the drawn stick stops before the camera, in the tube's frame: far enough off that
    // it stands whole between the heading row (title and blessing boxes) and the result card.
    // A phone's 9:16 is the tightest fit: a taller screen gives the heading and the card more
    // room, and a wider one shows the 9:16 picture between its bars.
    static constexpr eng::Vec3 stickAtCamera{0.07f, 2.48f, -3.36f};

    // --- set by the scene ---
    eng::GameObject* mCamera = nullptr;
    eng::GameObject* CjDivine = nullptr;  // holds "chouqian" (tube and sticks) and "chouQianBg"
    eng::GameObject* MainUI = nullptr;    // the main-menu object
    std::vector<std::shared_ptr<eng::Texture>> sxQianList;   // result pictures by divineWorth
    std::vector<std::shared_ptr<eng::Texture>> textureList;  // word textures by divineId

    // --- found when the panel starts ---
    eng::GameObject* chouqian = nullptr;
    eng::GameObject* chouQianBg = nullptr;
    eng::GameObject* plChouQian = nullptr;
    eng::GameObject* plResult = nullptr;
    eng::GameObject* btnOK = nullptr;
    eng::Image* imgSxQIan = nullptr;
    eng::Text* txtInfo = nullptr;
    eng::Text* txtWord = nullptr;

    // --- the draw ---
    DivineEntity selectDivineEntity;
    int selectQianId = 0;
    eng::GameObject* selectQian = nullptr;
    eng::Vec3 defaultSelectQianPos{0};

    PanelDivine();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void btnChouQianClick();
    void btnOkClick();
    void btnMainClick();
    void divineSuccess(const EventInfo& info);

    void exeChouqian();
    void shakeQianTong();
    void rotateSelectQian();
    void rotateMoveToCamera();
    void showResultUI();

    // The blessing a good lot of this model starts; nullopt for models outside 0..2.
    static std::optional<TIMERTYPE> blessingOf(int divineModel);
    // A draw runs from the press until the result is closed.
    bool drawing() const { return drawing_; }

private:
    void findWidgets();
    void setLeaveEnabled(bool enabled);
    // A good lot's blessing, stored for 600 s more.
    void grantBlessing() const;
    bool drawing_ = false;
};
