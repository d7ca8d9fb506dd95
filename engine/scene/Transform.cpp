/*
 * Converts between local and world values by recursing through the parents up to the root. Only
 * local values are stored, so the world setters solve for the local value that gives the requested
 * result under the current parent.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

const Transform* Transform::ParentTransform() const {
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = ParentTransform();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat world) {
    const Transform* parent = ParentTransform();
    // Normalized so that rounding in the product does not build up over repeated calls.
    _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * world) : world;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Position() + Rotation() * (LossyScale() * local); }

// Undoes TransformPoint in reverse order: move, unrotate, unscale. For an unrotated object at x =
// 10 with scale 2, local 3 maps to 16, and 16 comes back as (16 - 10) / 2 = 3.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 unrotated = glm::inverse(Rotation()) * (world - Position());
    const Vec3 scale = LossyScale();
    return {scale.x != 0 ? unrotated.x / scale.x : 0, scale.y != 0 ? unrotated.y / scale.y : 0,
            scale.z != 0 ? unrotated.z / scale.z : 0};
}

Mat4 Transform::LocalToWorld() const {
    // Scale applies first, then rotation, then translation, which matches TransformPoint.
    return glm::scale(glm::translate(Mat4(1), Position()) * glm::mat4_cast(Rotation()), LossyScale());
}

}  // namespace Engine
