#pragma once
#include <memory>

#include "engine/core/Math.h"

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class CanvasGroup;
class GameObject;
class Material;
}  // namespace eng

// The 3D chest of the menu's chest overlay. The interface is drawn over the 3D view, so a
// dark picture there would hide the chest: instead a dark veil in the 3D view, between the
// camera's chest and the shrine, darkens the scene, and the menu's widgets fade back by the
// same amount; the shrine's glows stand behind the veil, so it darkens them too. Lives on the
// overlay: the chest and the veil show while the overlay does.
class ChestShow : public eng::Behaviour {
public:
    static constexpr float veilAlpha = 0.9f;

    // The scene's pieces: the chest model standing before the camera, a dark quad behind it
    // whose material is faded, and the main menu, faded through its CanvasGroup. Held weakly:
    // the camera may go before the overlay when the scene is torn down.
    void stage(eng::GameObject* chest, eng::GameObject* veil, eng::GameObject* menu);
    eng::GameObject* chest() const;
    eng::GameObject* veil() const;

    void OnEnable() override;
    void OnDisable() override;

    // The veil darkens to veilAlpha and the menu fades back over the given seconds.
    void fadeIn(float seconds);
    // How dark the veil is now (0 clear .. 1 black).
    float darkness() const;
    eng::Animator* animator() const;

private:
    std::shared_ptr<eng::Material> veilMaterial() const;
    eng::CanvasGroup* menuGroup() const;
    void setDarkness(float alpha);
    eng::Tween veilFade_, menuFade_;
    std::weak_ptr<eng::GameObject> chest_, veil_, menu_;
};
