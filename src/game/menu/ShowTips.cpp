#include "game/menu/ShowTips.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

void ShowTips::show(const std::string& strTips) {
    transform().setLocalScale(eng::Vec3(1));
    if (eng::GameObject* label = gameObject()->Find("txtTips"))
        if (auto* text = label->GetComponentInChildren<eng::Text>(true)) text->setText(strTips);
    StartCoroutine(SlowOff());
}

eng::Routine ShowTips::SlowOff() {
    co_await eng::WaitSeconds{lifetime};
    // Gone before this frame is drawn, so hiding it first would change nothing on screen.
    eng::Destroy(gameObject());
}

void ShowTips::OnDisable() {
    if (!gameObject()->isDestroyed()) eng::Destroy(gameObject());
}
