/*
 * Reads the draw order from the template, keeping the current one if absent.
 */
#include "engine/ui/UILayer.h"

#include "engine/templates/TemplateFields.h"

namespace Engine {

void UILayer::Load(const TemplateFields& fields) { _order = fields.Get<int>("order", _order); }

}  // namespace Engine
