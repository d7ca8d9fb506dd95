#pragma once
#include "engine/core/Rect.h"

#include <vector>

namespace Engine {

// Where the focus goes among controls laid out on the canvas (design pixels, y down).
namespace FocusOrder {

enum class Direction {
    Up,
    Down,
    Left,
    Right
};

// Reading order: rows from the top, each row from the left. Two controls share a row when
// their vertical middles are closer than half the smaller one's height.
bool ReadsBefore(const RectF& a, const RectF& b);

// The index of the control nearest to `from` in `direction`, among those whose middle lies
// that way; near the line straight out of `from` counts more than near in distance.
// -1 when there is none.
int Nearest(const std::vector<RectF>& rects, int from, Direction direction);

}  // namespace FocusOrder
}  // namespace Engine
