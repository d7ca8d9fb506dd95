/*
 * Orders laid-out controls for reading and picks the next one in a direction, both by comparing
 * the middles of their rectangles.
 */
#include "engine/ui/FocusOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::FocusOrder {
namespace {

Vec2 Middle(const RectF& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

bool ReadsBefore(const RectF& a, const RectF& b) {
    const float ay = a.y + a.h / 2, by = b.y + b.h / 2;
    // Heights 40 and 60 give a limit of 20: middles at 100 and 115 share a row and go by x, while
    // 100 and 120 do not.
    if (std::abs(ay - by) < std::min(a.h, b.h) / 2) return a.x < b.x;
    return ay < by;
}

int Nearest(const std::vector<RectF>& rects, int from, Direction direction) {
    if (from < 0 || from >= static_cast<int>(rects.size())) return -1;
    const Vec2 start = Middle(rects[from]);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == from) continue;
        const Vec2 d = Middle(rects[i]) - start;
        // Along: how far that way; across: how far off the line.
        float along = 0, across = 0;
        switch (direction) {
            case Direction::Up: along = -d.y, across = d.x; break;
            case Direction::Down: along = d.y, across = d.x; break;
            case Direction::Left: along = -d.x, across = d.y; break;
            case Direction::Right: along = d.x, across = d.y; break;
        }
        // Less than one pixel ahead does not count as lying that way.
        if (along < 1) continue;
        // 100 ahead and 0 across scores 100 and beats 60 ahead and 30 across, which scores 120; on
        // a tie the lower index stays.
        const float score = along + 2 * std::abs(across);
        if (score < bestScore) bestScore = score, best = i;
    }
    return best;
}

}  // namespace Engine::FocusOrder
