/*
 * Builds one rotation from three axis turns; in a quaternion product the rightmost factor acts on
 * a vector first.
 */
#include "engine/core/Math.h"

namespace Engine {

Quat QuatFromEulerDegrees(float xDeg, float yDeg, float zDeg) {
    const Quat x = glm::angleAxis(glm::radians(xDeg), Vec3{1, 0, 0});
    const Quat y = glm::angleAxis(glm::radians(yDeg), Vec3{0, 1, 0});
    const Quat z = glm::angleAxis(glm::radians(zDeg), Vec3{0, 0, 1});
    return y * x * z;
}

}  // namespace Engine
