#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// A centred sphere (every bullet) sits at its object's position, a point of the parent. Under
// an unturned parent one walk up the tree gives that point and the world scale together: the
// very products position() and lossyScale() make, one walk each. False when a parent turns.
bool placedWithoutTurns(const Transform& t, Vec3& scale, Vec3& position) {
    const GameObject* parent = t.parent();
    if (!parent) {
        scale = t.localScale();
        position = t.localPosition();
        return true;
    }
    Vec3 parentScale, parentTranslation;
    if (!parent->transform().axisAlignedToWorld(parentScale, parentTranslation)) return false;
    scale = parentScale * t.localScale();
    position = parentScale * t.localPosition() + parentTranslation;
    return true;
}
}  // namespace

ColliderShape SphereCollider::worldShape() const {
    Vec3 scale, c;
    if (center != Vec3(0) || !placedWithoutTurns(transform(), scale, c)) {
        scale = transform().lossyScale();
        c = center == Vec3(0) ? transform().position() : transform().TransformPoint(center);
    }
    const Vec3 s = glm::abs(scale);
    return ColliderShape::sphere(c, glm::abs(radius) * glm::max(s.x, glm::max(s.y, s.z)));
}

}  // namespace eng
