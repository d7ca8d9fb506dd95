#pragma once
#include "engine/render/Renderer.h"
#include "engine/ui/UITree.h"

#include <vector>

namespace Engine {

class Runtime;

// The UI of a runtime: draws the scene's UI objects as draw layer 0 of the renderer and
// routes pointer input (PointerInput) and the keyboard's and pads' focus (FocusNavigation)
// to them. Start it after the renderer.
class UIModule {
public:
    static constexpr int SceneLayer = 0;

    static UIModule& Start(Runtime& runtime);

    explicit UIModule(Runtime& runtime);
    ~UIModule();
    UIModule(const UIModule&) = delete;
    UIModule& operator=(const UIModule&) = delete;

    // The UI objects drawn in the last picture, in draw order.
    const std::vector<UINode>& LastPicture() const { return _nodes; }

private:
    void Draw(Painter& painter);

    Runtime& _runtime;
    Renderer::LayerId _layer = 0;
    std::vector<UINode> _nodes;
};

// Registers the engine's UI component types under their template names
// ("UIRect", "Image", "Label", "Button", "Slider", "AlphaGroup", "UILayer",
// "VideoSurface", "ActivityIndicator").
void RegisterUIComponents();

}  // namespace Engine
