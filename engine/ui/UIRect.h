#pragma once
#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace Engine {

// The rectangle of a UI object, laid out inside its parent's rectangle (the whole design
// canvas for the topmost). Anchors are fractions of the parent's rectangle, offsets are
// design pixels added to the anchored corners; both with x to the right and y UP, so
// anchorMin is the lower-left corner. The pivot (a fraction of this rectangle) is the
// point the object's scale shrinks or grows it around.
//
// Template fields: "anchorMin", "anchorMax", "offsetMin", "offsetMax", "pivot" as [x, y];
// or, for equal anchors, "size" [w, h] with "anchoredPosition" [x, y] (the pivot's
// distance from the anchor point).
class UIRect : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 OffsetMin() const { return _offsetMin; }
    Vec2 OffsetMax() const { return _offsetMax; }
    Vec2 Pivot() const { return _pivot; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) { _anchorMin = min, _anchorMax = max; }
    void SetOffsets(Vec2 min, Vec2 max) { _offsetMin = min, _offsetMax = max; }
    void SetPivot(Vec2 v) { _pivot = v; }
    // Equal anchors at `anchor`, the pivot `position` away from it, `size` big.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // This rectangle inside a parent rectangle of the same y-up space.
    RectF LocalRectIn(const RectF& parent) const;
    // Where it is on the canvas now, in screen space (y down), with every scale applied.
    RectF ScreenRect() const;

    void Load(const TemplateFields& fields) override;

private:
    Vec2 _anchorMin{0, 0};
    Vec2 _anchorMax{1, 1};
    Vec2 _offsetMin{0, 0};
    Vec2 _offsetMax{0, 0};
    Vec2 _pivot{0.5f, 0.5f};
};

}  // namespace Engine
