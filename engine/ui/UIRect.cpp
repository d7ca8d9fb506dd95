/*
 * Lays a UI rectangle out inside its parent and finds where it lands on the canvas. Place and the
 * "size" template form are turned into anchors and offsets, so LocalRectIn has one representation
 * to handle. ScreenRect walks the ancestors again on each call and caches nothing.
 */
#include "engine/ui/UIRect.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UIFields.h"
#include "engine/ui/UITree.h"

#include <vector>

namespace Engine {

// Uses the pivot as it is now; changing it later leaves the offsets alone. Size 200 x 100 at
// position (10, 0) with a centred pivot gives offsets (-90, -50) and (110, 50).
void UIRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    _anchorMin = _anchorMax = anchor;
    _offsetMin = position - _pivot * size;
    _offsetMax = position + (Vec2{1, 1} - _pivot) * size;
}

RectF UIRect::LocalRectIn(const RectF& parent) const {
    const float x0 = parent.x + _anchorMin.x * parent.w + _offsetMin.x;
    const float y0 = parent.y + _anchorMin.y * parent.h + _offsetMin.y;
    const float x1 = parent.x + _anchorMax.x * parent.w + _offsetMax.x;
    const float y1 = parent.y + _anchorMax.y * parent.h + _offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

RectF UIRect::ScreenRect() const {
    std::vector<const UIRect*> chain;
    // Ancestors without a UIRect are skipped, so layout happens in the nearest one that has it.
    // The chain runs from this object upward, hence the reverse walk below.
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (const auto* rect = o->GetComponent<UIRect>()) chain.push_back(rect);
    const Vec2 canvas = UITree::CanvasSize(Object().GetWorld());
    UISpace space;
    space.local = {0, 0, canvas.x, canvas.y};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) space = space.Child(**it);
    return space.ScreenRect(canvas.y);
}

void UIRect::Load(const TemplateFields& fields) {
    // The pivot is read first because Place computes the offsets from it.
    _pivot = UIFields::ReadVec2(fields, "pivot", _pivot);
    if (fields.Has("size")) {
        if (fields.Has("anchorMin") || fields.Has("anchorMax") || fields.Has("offsetMin") || fields.Has("offsetMax"))
            fields.Fail("size", "give either size with anchor and anchoredPosition, or anchors with offsets");
        Place(UIFields::ReadVec2(fields, "anchor", {0.5f, 0.5f}), UIFields::ReadVec2(fields, "anchoredPosition", {}),
              UIFields::ReadVec2(fields, "size", {}));
        return;
    }
    _anchorMin = UIFields::ReadVec2(fields, "anchorMin", _anchorMin);
    _anchorMax = UIFields::ReadVec2(fields, "anchorMax", _anchorMax);
    _offsetMin = UIFields::ReadVec2(fields, "offsetMin", _offsetMin);
    _offsetMax = UIFields::ReadVec2(fields, "offsetMax", _offsetMax);
}

}  // namespace Engine
