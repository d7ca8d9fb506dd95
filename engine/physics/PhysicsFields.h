#pragma once
#include "engine/core/Math.h"
#include "engine/templates/TemplateFields.h"

namespace Engine::PhysicsFields {

// [x, y, z]; `fallback` when the field is absent.
Vec3 ReadVec3(const TemplateFields& fields, const char* key, Vec3 fallback);

}  // namespace Engine::PhysicsFields
