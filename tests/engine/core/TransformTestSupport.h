#pragma once
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// The world matrix by definition, from the local values up the tree: what every kept matrix or
// shortcut of Transform must agree with.
inline eng::Mat4 worldByDefinition(const eng::Transform& t) {
    const eng::Mat4 local = glm::translate(eng::Mat4(1.0f), t.localPosition()) * glm::toMat4(t.localRotation()) *
                            glm::scale(eng::Mat4(1.0f), t.localScale());
    return t.parent() ? worldByDefinition(t.parent()->transform()) * local : local;
}
