#pragma once
#include "engine/core/Rect.h"
#include "engine/render/Color.h"
#include "engine/templates/TemplateFields.h"

namespace Engine::UIFields {

// [x, y]
Vec2 ReadVec2(const TemplateFields& fields, const char* key, Vec2 fallback);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0 to 1.
Color ReadColor(const TemplateFields& fields, const char* key, Color fallback);

}  // namespace Engine::UIFields
