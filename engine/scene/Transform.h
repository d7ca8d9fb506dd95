#pragma once
#include "engine/scene/Math.h"

namespace Engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent.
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

    SceneObject& Object() const { return _owner; }

private:
    SceneObject& _owner;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1, 1, 1};
};

}  // namespace Engine
