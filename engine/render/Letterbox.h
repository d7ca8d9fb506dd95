#pragma once
#include "engine/core/Rect.h"

namespace Engine {

// Where a canvas of `canvas` size sits, as large as it fits and centred, in an area of
// `area` size (bars on two sides), and the mapping of points between the two.
struct Letterbox {
    RectF box;
    Vec2 canvas;

    static Letterbox Fit(Vec2 area, Vec2 canvas) { return {RectF{0, 0, area.x, area.y}.CenteredFit(canvas), canvas}; }
    Vec2 ToCanvas(Vec2 area) const {
        return {(area.x - box.x) * canvas.x / box.w, (area.y - box.y) * canvas.y / box.h};
    }
    Vec2 ToArea(Vec2 point) const { return {box.x + point.x * box.w / canvas.x, box.y + point.y * box.h / canvas.y}; }
};

}  // namespace Engine
