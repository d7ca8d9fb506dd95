#pragma once
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Camera;
class Painter;
class Runtime;

// Draws the loaded scene's colliders through its first active camera, in a draw layer
// below the UI: enabled colliders as flat-shaded faces (static ones as a checker, kinematic
// bodies blue, dynamic bodies orange), disabled ones on active objects as outlines above
// everything. A sketch for looking at level scenes, not a depth-buffered render: static
// scenery is drawn first, then the bodies, each far to near.
class ColliderView {
public:
    static constexpr int LayerOrder = -1;  // under the UI (layer 0)

    // Attaches the view to the runtime; its renderer must be started. Fails with
    // InvalidOperationError when there is no renderer or a view is attached already.
    static ColliderView& Start(Runtime& runtime);

    explicit ColliderView(Runtime& runtime);
    ~ColliderView();
    ColliderView(const ColliderView&) = delete;
    ColliderView& operator=(const ColliderView&) = delete;

    Color sky = Color::FromHex(0x9cc9e8ff);
    Color scenery = Color::FromHex(0x7fa77aff);
    Color kinematicBody = Color::FromHex(0x4f8edbff);
    Color dynamicBody = Color::FromHex(0xf08a24ff);
    Color outline = Color::FromHex(0xf8fafcff);

    // How many faces the last picture filled and outlined.
    int FilledFaces() const { return _filled; }
    int OutlinedFaces() const { return _outlined; }

private:
    void Draw(Painter& painter);

    Runtime& _runtime;
    Renderer::LayerId _layer = 0;
    int _filled = 0;
    int _outlined = 0;
};

}  // namespace Engine
