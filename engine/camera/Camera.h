#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Engine {

// A perspective camera at its object's pose, looking along the object's -z with +y up.
//
// Template fields: "fieldOfView" (vertical, degrees), "near" and "far" (metres).
class Camera : public Component {
public:
    float FieldOfView() const { return _fieldOfView; }
    float NearPlane() const { return _near; }
    float FarPlane() const { return _far; }
    // Fails with ArgumentError unless 0 < field of view < 180 and 0 < near < far.
    void SetPerspective(float fieldOfViewDegrees, float nearPlane, float farPlane);

    // World to the camera's space (scale ignored).
    Mat4 View() const;
    // The camera's space to clip space, for a picture `aspect` = width / height.
    Mat4 Projection(float aspect) const;

    // Where a world point shows in a picture of `size` pixels (x right, y down from the
    // top-left), with its distance in front of the camera; none when it lies behind the
    // near plane.
    struct ScreenPoint {
        Vec2 position;
        float depth;
    };
    std::optional<ScreenPoint> WorldToScreen(Vec3 world, Vec2 size) const;

    void Load(const TemplateFields& fields) override;

private:
    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
};

}  // namespace Engine
