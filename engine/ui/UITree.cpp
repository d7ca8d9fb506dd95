/*
 * Flattens the scene into a list of UI nodes in paint order and finds which of them a point hits.
 * The walk hands each child the layout space, alpha, pointer flags and layer gathered from its
 * ancestors. Hit testing reads the finished list backwards, so it agrees with drawing about what
 * is on top. Nodes hold plain pointers to scene objects, so a list must not outlive them.
 */
#include "engine/ui/UITree.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

#include <map>

namespace Engine {

UISpace UISpace::Child(const UIRect& rect) const {
    UISpace child;
    // Layout uses the parent's unscaled rectangle; scales gather only in the scale and move
    // fields.
    child.local = rect.LocalRectIn(local);
    const Vec3 s = rect.GetTransform().LocalScale();
    const Vec2 pivot{child.local.x + rect.Pivot().x * child.local.w, child.local.y + rect.Pivot().y * child.local.h};
    // This space, then the child's scale around its pivot.
    child.scaleX = scaleX * s.x;
    child.scaleY = scaleY * s.y;
    // The move keeps the pivot in place. With an outer scale of 1, no outer move, a pivot at x 100
    // and s.x 0.5, moveX is 50, and 100 maps to 0.5 * 100 + 50 = 100.
    child.moveX = scaleX * pivot.x * (1 - s.x) + moveX;
    child.moveY = scaleY * pivot.y * (1 - s.y) + moveY;
    return child;
}

RectF UISpace::ScreenRect(float canvasHeight) const {
    const float x0 = scaleX * local.x + moveX, x1 = scaleX * (local.x + local.w) + moveX;
    const float y0 = scaleY * local.y + moveY, y1 = scaleY * (local.y + local.h) + moveY;
    // A negative scale swaps the corners, so they are sorted to keep the width and height from
    // going negative.
    const float left = std::min(x0, x1), bottom = std::min(y0, y1);
    // The upper edge in y-up space becomes the top in y-down space: an edge at 1800 on a canvas
    // 1920 high gives y 120.
    return {left, canvasHeight - std::max(y0, y1), std::max(x0, x1) - left, std::max(y0, y1) - bottom};
}

namespace {

struct Context {
    UISpace space;
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
    int layer = 0;
};

struct Collector {
    float canvasHeight;
    std::map<int, std::vector<UINode>> layers;

    // The context is passed by value, so what an object changes reaches its own subtree and not
    // its siblings.
    void Visit(SceneObject& object, Context context) {
        if (!object.ActiveInHierarchy()) return;
        // The order replaces the inherited one and is not added to it: layer 5 nested under layer
        // 10 draws at 5.
        if (auto* layer = object.GetComponent<UILayer>()) context.layer = layer->Order();
        if (auto* group = object.GetComponent<AlphaGroup>()) {
            context.alpha *= group->Alpha();
            context.interactable = context.interactable && group->Interactable();
            context.blocksPointer = context.blocksPointer && group->BlocksPointer();
        }
        if (auto* rect = object.GetComponent<UIRect>()) {
            context.space = context.space.Child(*rect);
            UINode node;
            node.object = &object;
            node.rect = rect;
            node.screen = context.space.ScreenRect(canvasHeight);
            node.scale = {context.space.scaleX, context.space.scaleY};
            node.alpha = context.alpha;
            node.interactable = context.interactable;
            node.blocksPointer = context.blocksPointer;
            layers[context.layer].push_back(node);
        }
        // Children are visited even if this object has no UIRect; they are then laid out in the
        // nearest rectangle above.
        for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), context);
    }
};

}  // namespace

namespace UITree {

void Collect(const World& world, Vec2 canvas, std::vector<UINode>& out) {
    out.clear();
    Collector collector{canvas.y, {}};
    Context root;
    root.space.local = {0, 0, canvas.x, canvas.y};
    for (int i = 0; i < world.RootCount(); ++i) collector.Visit(*world.Root(i), root);
    // The map iterates its keys in ascending order, so lower layers come first, each in visit
    // order.
    for (auto& [order, nodes] : collector.layers) out.insert(out.end(), nodes.begin(), nodes.end());
}

SceneObject* TopmostTarget(const std::vector<UINode>& nodes, Vec2 design) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        // A node that does not block the pointer is looked through, and so is one without an
        // active target graphic. The interactable flag is not consulted, so a disabled control can
        // still be the target.
        if (!it->blocksPointer || !it->screen.Contains(design)) continue;
        for (auto* graphic : it->object->GetComponents<UIGraphic>())
            if (graphic->IsActive() && graphic->PointerTarget()) return it->object;
    }
    return nullptr;
}

Vec2 CanvasSize(const World& world) {
    if (Renderer* renderer = Renderer::Find(world.Owner()))
        return {static_cast<float>(renderer->DesignWidth()), static_cast<float>(renderer->DesignHeight())};
    return {1080, 1920};
}

}  // namespace UITree
}  // namespace Engine
