#pragma once
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// What the next lot costs: a free lot from the stock, nothing (the cool-down has run out), or
// an advert (the cool-down runs).
enum class DIVINESTATE : int { FREE = 0, DIVINE = 1, AD = 2 };

// The draw block of the divination screen: the draw button's captions and, in the advert
// state, the cool-down counting down on it.
class PanelChouQian : public eng::Behaviour {
public:
    // The live block, set on its first frame.
    static PanelChouQian* instance;

    eng::Text* txtBtnQiuQIan = nullptr;
    eng::Text* txtBtnNowQiuQIan = nullptr;
    eng::Text* txtNextDivine = nullptr;
    eng::Text* txtDivineTitle = nullptr;
    eng::Image* imgAdIcon = nullptr;
    int divineSecond = 0;
    int freeDivineCount = 0;
    DIVINESTATE state = DIVINESTATE::DIVINE;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void setQiuQianState();
    void setChouQianState(DIVINESTATE divineState);

private:
    void findWidgets();
    eng::Routine beginCount();
};
