#include "engine/core/Transform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

namespace {
// A float's bits (std::bit_cast is missing from the page's standard library).
uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Whether a local turn turns anything: a quaternion without an axis part is the identity. The
// axis parts are != 0 exactly when a bit other than the sign is set (NaN included), so one
// test of the three stands for three comparisons and their branches.
bool turns(const Quat& q) {
    return ((bitsOf(q.x) | bitsOf(q.y) | bitsOf(q.z)) & 0x7fffffffu) != 0;
}
}  // namespace

bool Transform::axisAlignedToWorld(Vec3& scale, Vec3& translation) const {
    // The transforms up to the root first, in a loop (trees here are two to four deep), then
    // their products from the root down: each level the parent's matrix times its own with the
    // zero terms left out, the same products and sums as the matrix. A tree deeper than the
    // list goes on by recursion from the last transform listed.
    if (turns(localRotation_)) return false;
    if (!parent_) {  // a top-level object: nothing to list
        scale = localScale_;
        translation = localPosition_;
        return true;
    }
    constexpr int kListed = 8;
    const Transform* chain[kListed];
    chain[0] = this;
    int n = 1;
    const Transform* above = &parent_->transform();
    for (; above && n < kListed; above = above->parent_ ? &above->parent_->transform() : nullptr) {
        if (turns(above->localRotation_)) return false;
        chain[n++] = above;
    }
    // Summed in locals and given once at the end: the outputs may be anywhere in memory, so
    // summing in them would store and load them again at every level.
    Vec3 s, t;
    if (above) {
        if (!above->axisAlignedToWorld(s, t)) return false;
    } else {
        --n;
        s = chain[n]->localScale_;
        t = chain[n]->localPosition_;
    }
    while (n-- > 0) {
        t = s * chain[n]->localPosition_ + t;
        s = s * chain[n]->localScale_;
    }
    scale = s;
    translation = t;
    return true;
}

Vec3 Transform::positionUnderParent() const { return parent_->transform().TransformPoint(localPosition_); }

Quat Transform::rotationFromParents() const {
    worldRotation_ = parent_ ? parent_->transform().rotation() * localRotation_ : localRotation_;
    worldRotationValid_ = true;
    if (++rotationStamp_ == 0) rotationStamp_ = 1;
    return worldRotation_;
}

void Transform::forgetWorldRotations() {
    worldRotationValid_ = false;
    for (GameObject* c : children_) c->transform().turnChanged();
}

Vec3 Transform::lossyScaleUnderParent() const { return parent_->transform().lossyScale() * localScale_; }

void Transform::setPositionUnderParent(const Vec3& worldPosition) {
    setLocalPosition(parent_->transform().InverseTransformPoint(worldPosition));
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
