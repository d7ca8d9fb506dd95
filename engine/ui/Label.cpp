/*
 * Draws a text in its node's rectangle and reads its settings from template fields. Draw changes a
 * copy of the style, so a wrap width worked out for one picture does not stay in the label.
 */
#include "engine/ui/Label.h"

#include "engine/templates/TemplateFields.h"

#include <cmath>

namespace Engine {

void Label::Draw(Painter& painter, const UINode& node) {
    // The node's rectangle already includes the scale: 300 pixels at scale 1.5 wrap at 200. A
    // scale of zero or less leaves the width as stored, which also avoids a division by zero.
    TextStyle style = _style;
    // Lines break at the unscaled width, so a scaling parent does not re-flow the text.
    if (_wrap && node.scale.x > 0) style.wrapWidth = static_cast<int>(std::lround(node.screen.w / node.scale.x));
    painter.DrawText(_text, style, node.screen, _vertical, DrawColor(node), node.scale.y);
}

void Label::Load(const TemplateFields& fields) {
    LoadGraphic(fields);
    _text = fields.Get<std::string>("text", _text);
    _style.size = fields.Get<int>("fontSize", _style.size);
    if (_style.size < 1) fields.Fail("fontSize", "must be at least 1");
    _style.bold = fields.Get<bool>("bold", _style.bold);
    _style.family = fields.Get<std::string>("font", _style.family);
    _wrap = fields.Get<bool>("wrap", _wrap);
    // Both alignments fall back to a fixed word, not to the current value as the fields above do,
    // so loading without them resets an earlier setting.
    const std::string align = fields.Get<std::string>("align", "center");
    if (align == "left") _style.align = TextAlign::Left;
    else if (align == "center") _style.align = TextAlign::Center;
    else if (align == "right") _style.align = TextAlign::Right;
    else fields.Fail("align", "expected \"left\", \"center\" or \"right\"");
    const std::string vertical = fields.Get<std::string>("verticalAlign", "middle");
    if (vertical == "top") _vertical = VerticalAlign::Top;
    else if (vertical == "middle") _vertical = VerticalAlign::Middle;
    else if (vertical == "bottom") _vertical = VerticalAlign::Bottom;
    else fields.Fail("verticalAlign", "expected \"top\", \"middle\" or \"bottom\"");
}

}  // namespace Engine
