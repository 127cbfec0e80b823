#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

// Placement of one object in the tree. Local values are relative to the parent;
// world values are derived on demand by walking up the parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        localMatrixValid_ = false;
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = q;
        localMatrixValid_ = false;
        turnChanged();
    }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        localMatrixValid_ = false;
    }

    // These answer in place when they can (a top-level object, a kept turn): they are asked
    // hundreds of times a frame, mostly of objects that need no walk up the tree.
    Vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
    Quat rotation() const { return worldRotationValid_ ? worldRotation_ : rotationFromParents(); }
    // A stamp of the world turn kept here: read twice with the same stamp, rotation() has not
    // changed in between (nothing here or up the tree turned, and the tree stayed as it was).
    // 0 while no turn is kept. Lets a reader skip its work without asking for the turn.
    unsigned keptRotationStamp() const { return worldRotationValid_ ? rotationStamp_ : 0; }
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    // The product of the scales up the tree (exact when no parent is rotated and scaled unevenly).
    Vec3 lossyScale() const { return parent_ ? lossyScaleUnderParent() : localScale_; }
    void setPosition(const Vec3& worldPosition) {
        if (parent_) {
            setPositionUnderParent(worldPosition);
        } else {
            setLocalPosition(worldPosition);
        }
    }
    void setRotation(const Quat& worldRotation);
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

    Mat4 localToWorldMatrix() const;
    // With no rotation on this transform or any parent, the world matrix is a scale and a
    // translation per axis: gives them (the very values the matrix would hold) and true.
    // False, and nothing given, when something up the tree is rotated.
    bool axisAlignedToWorld(Vec3& scale, Vec3& translation) const;
    // Translation x rotation x scale of the local values.
    const Mat4& localMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
    void Translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

    GameObject* parent() const { return parent_; }
    // Moves this object under newParent (nullptr: top level). With worldPositionStays the world
    // placement is kept, otherwise the local values are.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct child by name, or a path "a/b/c" of child names; inactive children included.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject* ancestor) const;

private:
    friend class GameObject;
    friend class World;
    void detachFromParent();
    // Forgets the world turn kept here and below: this one's turn or its place in the tree changed.
    void turnChanged() {
        if (worldRotationValid_) forgetWorldRotations();
    }
    void forgetWorldRotations();
    Vec3 positionUnderParent() const;
    Quat rotationFromParents() const;
    Vec3 lossyScaleUnderParent() const;
    void setPositionUnderParent(const Vec3& worldPosition);

    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // localMatrix(), made when first asked after a change: world positions and colliders ask
    // for the matrices of the same parents many times a frame.
    mutable Mat4 localMatrix_{1.0f};
    mutable bool localMatrixValid_ = false;
    // rotation(), kept until this turn or one up the tree changes or the tree does: a fight's
    // billboards ask for their parents' turns every frame, most of which stand still. It is
    // worked out from the turn kept by the parent, so wherever none is kept none is kept below
    // either, and forgetting stops there.
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool worldRotationValid_ = false;
    // Moves on every time rotation() works the kept turn out anew (never 0 once it has).
    mutable unsigned rotationStamp_ = 0;
};

}  // namespace eng
