/*
 * Turns a material parameter into a tween by handing the generic tween functions a getter and a
 * setter; both lambdas hold the shared pointer and their own copy of the property name, so the
 * caller's string need not outlive the call.
 */
#include "engine/render/MaterialTweens.h"

#include "engine/tween/Tweens.h"

namespace eng {

Tween DOFloat(std::shared_ptr<Material> material, const std::string& property, float end, float duration,
              GameObject* target) {
    if (!material) return Tween{};
    return DOFloat(
        target, [material, property] { return material->GetFloat(property); },
        [material, property](float v) { material->SetFloat(property, v); }, end, duration);
}

Tween DOColor(std::shared_ptr<Material> material, const std::string& property, Color end, float duration,
              GameObject* target) {
    if (!material) return Tween{};
    return DOColorValue(
        target, [material, property] { return material->GetColor(property); },
        [material, property](Color c) { material->SetColor(property, c); }, end, duration);
}

}  // namespace eng
