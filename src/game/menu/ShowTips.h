#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/foundation/ToastView.h"

// A toast: its text under the child "txtTips" shows for three seconds, then the toast goes.
// Hidden earlier (its screen closed), it goes at once.
class ShowTips : public eng::Behaviour, public ToastView {
public:
    static constexpr float lifetime = 3.0f;

    void show(const std::string& strTips) override;
    void OnDisable() override;

private:
    eng::Routine SlowOff();
};
