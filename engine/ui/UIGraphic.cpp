/*
 * Loads the settings graphics share and works out their final colour.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/ui/UIFields.h"

namespace Engine {

void UIGraphic::LoadGraphic(const TemplateFields& fields) {
    _color = UIFields::ReadColor(fields, "color", _color);
    _pointerTarget = fields.Get<bool>("pointerTarget", _pointerTarget);
}

Color UIGraphic::DrawColor(const UINode& node) const {
    Color c = _color * _stateTint;
    // Group alpha fades the colour without changing its red, green or blue.
    c.a *= node.alpha;
    return c;
}

}  // namespace Engine
