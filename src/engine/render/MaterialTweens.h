#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace eng {

class GameObject;

// Tweens of a material parameter. The tween keeps the material alive; bound to `target` (the
// object whose look it is) it dies silently with that object. A missing parameter starts from
// its shader default (0 for floats, white for colours). A null material gives an empty handle.
Tween DOFloat(std::shared_ptr<Material> material, const std::string& property, float end, float duration,
              GameObject* target = nullptr);
Tween DOColor(std::shared_ptr<Material> material, const std::string& property, Color end, float duration,
              GameObject* target = nullptr);

}  // namespace eng
