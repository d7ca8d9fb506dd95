#pragma once
// Vectors, rotations and matrices of the engine: GLM's, so transforms, physics and the
// camera share one library. Built with GLM_FORCE_CTOR_INIT (set on the engine target):
// a default vector is zero and a default rotation is the identity.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A rotation from angles in degrees about x, y and z, applied z first, then x, then y
// (the order authored rotations in templates use).
Quat QuatFromEulerDegrees(float xDeg, float yDeg, float zDeg);
inline Quat QuatFromEulerDegrees(Vec3 degrees) { return QuatFromEulerDegrees(degrees.x, degrees.y, degrees.z); }

}  // namespace Engine
