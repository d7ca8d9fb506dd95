#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

Vec3 Transform::Position() const {
    SceneObject* parent = _owner.Parent();
    if (!parent) return _localPosition;
    const Transform& p = parent->GetTransform();
    return p.Position() + p.Rotation().Rotate(_localPosition);
}

void Transform::SetPosition(Vec3 world) {
    SceneObject* parent = _owner.Parent();
    if (!parent) {
        _localPosition = world;
        return;
    }
    const Transform& p = parent->GetTransform();
    _localPosition = p.Rotation().Inverse().Rotate(world - p.Position());
}

Quat Transform::Rotation() const {
    SceneObject* parent = _owner.Parent();
    return parent ? parent->GetTransform().Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat world) {
    SceneObject* parent = _owner.Parent();
    _localRotation = parent ? parent->GetTransform().Rotation().Inverse() * world : world;
}

}  // namespace Engine
