#pragma once
#include "engine/core/Math.h"

#include <algorithm>

namespace Engine {

// An axis-aligned rectangle. In screen space (what Painter and the pointer use) x grows to
// the right and y downwards from the top-left corner of the design canvas, in design pixels.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;

    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    // The largest rectangle of `content`'s proportions that fits inside this one, centred.
    RectF CenteredFit(Vec2 content) const {
        const float scale = std::min(w / content.x, h / content.y);
        const float fw = content.x * scale, fh = content.y * scale;
        return {x + (w - fw) / 2, y + (h - fh) / 2, fw, fh};
    }
    friend bool operator==(const RectF& a, const RectF& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }
};

}  // namespace Engine
