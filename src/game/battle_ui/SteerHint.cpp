#include "game/battle_ui/SteerHint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasLayout.h"
#include "game/battle/GameController.h"
#include "game/foundation/PlayerStorage.h"

namespace {
constexpr float kSwing = 160;         // design pixels either side of the middle
constexpr float kSwingSeconds = 0.9f;  // one way
}  // namespace

void SteerHint::Start() {
    if (PlayerStorage::Instance().getSteerLessons() >= lessonBattles) {
        learned_ = true;
        eng::Destroy(gameObject());
        return;
    }
    if (hand) {
        eng::Vec3 at = hand->transform().localPosition();
        hand->transform().setLocalPosition(eng::Vec3(-kSwing, at.y, at.z));
        eng::DOLocalMoveX(hand->transform(), kSwing, kSwingSeconds)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void SteerHint::Update() {
    if (learned_) return;
    const GameController* gc = GameController::instance();
    const bool running = gc && gc->gameState == GAMESTATE::BEGIN;
    if (plHint && plHint->activeSelf() != running) plHint->SetActive(running);

    const eng::Input& input = world().input();
    const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(input.screenSize());
    const float x = layout.toDesign(input.mousePosition()).x;
    if (input.GetMouseButtonDown()) {
        pressed_ = true;
        pressX_ = x;
    }
    // Only a drag while the hero can follow teaches anything; a tap on a panel does not count.
    if (pressed_ && input.GetMouseButton() && running && std::abs(x - pressX_) >= dragDesignPixels) finish();
    if (input.GetMouseButtonUp()) pressed_ = false;
}

void SteerHint::finish() {
    learned_ = true;
    PlayerStorage::Instance().addSteerLesson();
    // Gone with its swinging hand: the tween dies with its target.
    eng::Destroy(gameObject());
}
