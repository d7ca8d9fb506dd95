/*
 * Draws a ring of dots whose brightness trails behind a moving head. No phase is stored: each Draw
 * works out the head from the clock, so uneven frames cause no drift. Load refuses a turn time
 * that is not above 0, since DotAlpha divides by it.
 */
#include "engine/ui/ActivityIndicator.h"

#include "engine/render/Painter.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float ActivityIndicator::DotAlpha(int index, double seconds) const {
    const double turn = std::fmod(seconds / _secondsPerTurn, 1.0);
    const int head = static_cast<int>(turn * _dots) % _dots;
    // Adding _dots keeps the result from going negative. With 12 dots and 1.2 seconds a turn, 0.35
    // seconds puts the head at dot 3: dot 1 is 2 behind and gets 1 - 2/9, about 0.78, while dot 4
    // is 11 behind and gets the floor of 0.15.
    const int behind = (head - index + _dots) % _dots;
    return std::max(0.15f, 1.0f - static_cast<float>(behind) / (_dots * 0.75f));
}

void ActivityIndicator::Draw(Painter& painter, const UINode& node) {
    const Color color = DrawColor(node);
    const double now = Object().GetWorld().Owner().GetClock().UnscaledTimeSinceStart();
    const float scale = std::min(node.scale.x, node.scale.y);
    const float dot = _dotRadius * scale;
    const Vec2 center = node.screen.Center();
    // Less one dot radius, so that the dots' outer edges stay within the shorter side.
    const float ring = std::min(node.screen.w, node.screen.h) / 2 - dot;
    for (int i = 0; i < _dots; ++i) {
        // Clockwise from the top.
        const double angle = 2 * 3.14159265358979 * i / _dots;
        const float x = center.x + ring * static_cast<float>(std::sin(angle));
        const float y = center.y - ring * static_cast<float>(std::cos(angle));
        // A square whose corner radius is half its side comes out as a circle.
        painter.FillRoundedRect({x - dot, y - dot, dot * 2, dot * 2}, dot, color.WithAlpha(color.a * DotAlpha(i, now)));
    }
}

void ActivityIndicator::Load(const TemplateFields& fields) {
    LoadGraphic(fields);
    _dots = fields.Get<int>("dots", _dots);
    if (_dots < 2) fields.Fail("dots", "needs at least 2");
    _dotRadius = fields.Get<float>("dotRadius", _dotRadius);
    _secondsPerTurn = fields.Get<float>("secondsPerTurn", _secondsPerTurn);
    if (!(_secondsPerTurn > 0)) fields.Fail("secondsPerTurn", "must be above 0");
}

}  // namespace Engine
