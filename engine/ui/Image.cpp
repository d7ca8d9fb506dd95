/*
 * Paints a node's rectangle in the graphic's colour, as a rounded fill when no sprite is set and
 * otherwise as a tinted sprite, on which the corner radius has no effect.
 */
#include "engine/ui/Image.h"

#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/templates/TemplateFields.h"

#include <algorithm>

namespace Engine {

void Image::Draw(Painter& painter, const UINode& node) {
    const Color color = DrawColor(node);
    if (!_sprite) {
        // The smaller scale sets the radius, so a radius of 10 at scale 2 by 1.5 becomes 15.
        painter.FillRoundedRect(node.screen, _cornerRadius * std::min(node.scale.x, node.scale.y), color);
        return;
    }
    RectF target = node.screen;
    // A sprite with a zero side has no aspect to keep and gets the whole rectangle.
    if (_preserveAspect && _sprite->Width() > 0 && _sprite->Height() > 0)
        target = target.CenteredFit({static_cast<float>(_sprite->Width()), static_cast<float>(_sprite->Height())});
    painter.DrawSprite(_sprite, target, color);
}

void Image::Load(const TemplateFields& fields) {
    LoadGraphic(fields);
    _sprite = fields.Resource<Sprite>("sprite");
    _cornerRadius = fields.Get<float>("cornerRadius", _cornerRadius);
    _preserveAspect = fields.Get<bool>("preserveAspect", _preserveAspect);
}

}  // namespace Engine
