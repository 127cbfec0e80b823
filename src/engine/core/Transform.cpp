#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

const Mat4& Transform::localMatrix() const {
    if (!localMatrixValid_) {
        // Written straight into the columns: the same values as the two matrix products.
        localMatrix_ = glm::toMat4(localRotation_);
        localMatrix_[0] *= localScale_.x;
        localMatrix_[1] *= localScale_.y;
        localMatrix_[2] *= localScale_.z;
        localMatrix_[3] = Vec4(localPosition_, 1.0f);
        localMatrixValid_ = true;
    }
    return localMatrix_;
}

Mat4 Transform::localToWorldMatrix() const {
    if (!parent_) return localMatrix();
    return parent_->transform().localToWorldMatrix() * localMatrix();
}

bool Transform::axisAlignedToWorld(Vec3& scale, Vec3& translation) const {
    // A quaternion without an axis part turns nothing: its matrix is the identity.
    if (localRotation_.x != 0 || localRotation_.y != 0 || localRotation_.z != 0) return false;
    if (!parent_) {
        scale = localScale_;
        translation = localPosition_;
        return true;
    }
    Vec3 parentScale, parentTranslation;
    if (!parent_->transform().axisAlignedToWorld(parentScale, parentTranslation)) return false;
    // The parent's matrix times this one with its zero terms left out: the same products and sums.
    scale = parentScale * localScale_;
    translation = parentScale * localPosition_ + parentTranslation;
    return true;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transform().TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
    if (!worldRotationValid_) {
        worldRotation_ = parent_ ? parent_->transform().rotation() * localRotation_ : localRotation_;
        worldRotationValid_ = true;
        if (++rotationStamp_ == 0) rotationStamp_ = 1;
    }
    return worldRotation_;
}

void Transform::forgetWorldRotations() {
    worldRotationValid_ = false;
    for (GameObject* c : children_) c->transform().turnChanged();
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->transform().lossyScale() * localScale_;
}

void Transform::setPosition(const Vec3& worldPosition) {
    setLocalPosition(parent_ ? parent_->transform().InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::setRotation(const Quat& worldRotation) {
    setLocalRotation(parent_ ? glm::inverse(parent_->transform().rotation()) * worldRotation : worldRotation);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Bullets, blocks and their labels hang under unrotated parents: no matrices to multiply.
    Vec3 scale, translation;
    if (axisAlignedToWorld(scale, translation)) return scale * local + translation;
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +Z at the target, the convention of forward().
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->transform().IsChildOf(&owner_)) return;  // no cycles
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();
    detachFromParent();
    parent_ = newParent;
    turnChanged();
    if (newParent) newParent->transform().children_.push_back(&owner_);
    owner_.refreshActivity();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3(1);
        setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    owner_.hierarchyActivityChanged(wasActive);
}

GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->transform().children_;
    return int(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->transform().children_;
    sib.erase(std::find(sib.begin(), sib.end(), &owner_));
    sib.push_back(&owner_);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->transform().children_;
    sib.erase(std::find(sib.begin(), sib.end(), &owner_));
    sib.insert(sib.begin(), &owner_);
}

GameObject* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        for (GameObject* c : at->children_) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return next;
        at = &next->transform();
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

bool Transform::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = &owner_; p; p = p->transform().parent_)
        if (p == ancestor) return true;
    return false;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &owner_), sib.end());
    parent_ = nullptr;
    owner_.refreshActivity();
}

}  // namespace eng
