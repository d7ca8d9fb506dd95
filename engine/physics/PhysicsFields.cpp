/*
 * Reads a field of three numbers: an absent key gives the fallback, while a list of any other
 * length fails.
 */
#include "engine/physics/PhysicsFields.h"

namespace Engine::PhysicsFields {

Vec3 ReadVec3(const TemplateFields& fields, const char* key, Vec3 fallback) {
    if (!fields.Has(key)) return fallback;
    const auto values = fields.Get<std::vector<float>>(key, {});
    if (values.size() != 3) fields.Fail(key, "expected [x, y, z]");
    return {values[0], values[1], values[2]};
}

}  // namespace Engine::PhysicsFields
