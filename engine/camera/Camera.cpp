/*
 * Turns the owning object's pose and three lens values into view and projection matrices, and uses
 * both to place world points on the screen.
 */
#include "engine/camera/Camera.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void Camera::SetPerspective(float fieldOfViewDegrees, float nearPlane, float farPlane) {
    // Written as negated conditions so that NaN is refused too. Both checks precede the
    // assignments, so a refused call changes nothing.
    if (!(fieldOfViewDegrees > 0 && fieldOfViewDegrees < 180))
        throw ArgumentError("a camera's field of view is between 0 and 180 degrees", "fieldOfViewDegrees");
    if (!(nearPlane > 0 && farPlane > nearPlane))
        throw ArgumentError("a camera's near plane is above 0 and before its far plane", "nearPlane");
    _fieldOfView = fieldOfViewDegrees;
    _near = nearPlane;
    _far = farPlane;
}

Mat4 Camera::View() const {
    const Transform& transform = GetTransform();
    // Inverse of the object's pose: with the camera unrotated at (0, 0, 5), the world origin lands
    // at (0, 0, -5).
    return glm::inverse(glm::translate(Mat4(1), transform.Position()) * glm::mat4_cast(transform.Rotation()));
}

Mat4 Camera::Projection(float aspect) const {
    return glm::perspective(glm::radians(_fieldOfView), aspect, _near, _far);
}

std::optional<Camera::ScreenPoint> Camera::WorldToScreen(Vec3 world, Vec2 size) const {
    const Vec4 view = View() * Vec4(world, 1);
    const float depth = -view.z;
    // Also keeps the division by clip.w below away from zero.
    if (depth < _near) return std::nullopt;
    const Vec4 clip = Projection(size.x / size.y) * view;
    const Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    // In an 800 by 600 picture, ndc (0, 0) gives (400, 300) and (1, 1) gives (800, 0). Points
    // outside the picture are returned as well.
    return ScreenPoint{{(ndc.x + 1) * 0.5f * size.x, (1 - ndc.y) * 0.5f * size.y}, depth};
}

void Camera::Load(const TemplateFields& fields) {
    try {
        SetPerspective(fields.Get<float>("fieldOfView", 60.0f), fields.Get<float>("near", 0.3f),
                       fields.Get<float>("far", 1000.0f));
    } catch (const ArgumentError& e) {
        fields.Fail("fieldOfView", e.what());
    }
}

}  // namespace Engine
