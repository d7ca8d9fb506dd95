#pragma once
#include "engine/core/Rect.h"

#include <vector>

namespace Engine {

class SceneObject;
class UIRect;
class World;

// A UI object's layout space: its rectangle before any scale (y up, design pixels) and
// the scale-and-move that takes that space onto the canvas.
struct UISpace {
    RectF local;
    float scaleX = 1, scaleY = 1, moveX = 0, moveY = 0;

    // The space of a child laid out by `rect` and scaled by its object's transform.
    UISpace Child(const UIRect& rect) const;
    // The rectangle on the canvas, y down.
    RectF ScreenRect(float canvasHeight) const;
};

// One visible UI object, as drawn this picture.
struct UINode {
    SceneObject* object = nullptr;
    UIRect* rect = nullptr;
    RectF screen;      // design pixels, y down
    Vec2 scale{1, 1};  // the product of the scales above and of its own
    float alpha = 1;   // the product of the alpha groups above and of its own
    bool interactable = true;
    bool blocksPointer = true;
};

// Lays out the UI of a world: every active object with a UIRect, depth first in sibling
// order (later siblings on top), with the subtrees under a UILayer placed by its order.
namespace UITree {

void Collect(const World& world, Vec2 canvas, std::vector<UINode>& out);
// The topmost object of `nodes` (as Collect gives them) whose pointer target is under a
// design point; null if none.
SceneObject* TopmostTarget(const std::vector<UINode>& nodes, Vec2 design);
// The design canvas of the renderer of `world`'s engine; 1080 x 1920 without one.
Vec2 CanvasSize(const World& world);

}  // namespace UITree
}  // namespace Engine
