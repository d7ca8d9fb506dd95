#pragma once
#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent. World values
// are composed through the hierarchy on every read: nothing is cached, so a parent's move
// is seen by its children at once.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat r) { _localRotation = r; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    // The product of the scales from the root down to this object (exact while no parent
    // both rotates and scales unevenly).
    Vec3 LossyScale() const;

    // A point in this object's space to world space, and back. On an axis whose scale is 0
    // (an object being scaled in) the way back gives 0.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // This object's space to world space: position, rotation and lossy scale.
    Mat4 LocalToWorld() const;

    SceneObject& Object() const { return _owner; }

private:
    const Transform* ParentTransform() const;

    SceneObject& _owner;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1, 1, 1};
};

}  // namespace Engine
