/*
 * Connects the UI to a runtime: a renderer layer calls back for each picture, and the callback
 * lays out the scene's UI again and lets the graphics paint themselves. The node list built there
 * is the one LastPicture hands out, so its contents change with the next draw.
 */
#include "engine/ui/UIModule.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/ui/ActivityIndicator.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VideoSurface.h"

namespace Engine {

UIModule& UIModule::Start(Runtime& runtime) {
    PointerInput::Of(runtime);
    UIModule& ui = runtime.AttachNew<UIModule>(runtime);
    // After the module, so that its outline is drawn over the UI.
    FocusNavigation::Of(runtime);
    return ui;
}

UIModule::UIModule(Runtime& runtime) : _runtime(runtime) {
    // Without a renderer no layer is added and this module draws nothing. The callback captures
    // this, so the layer has to be removed before the module is gone, which the destructor does.
    if (Renderer* renderer = Renderer::Find(runtime))
        _layer = renderer->AddLayer(SceneLayer, [this](Painter& painter) { Draw(painter); });
}

UIModule::~UIModule() {
    // The renderer is looked up again, not kept from the constructor, so a null result just skips
    // the removal.
    if (Renderer* renderer = Renderer::Find(_runtime)) renderer->RemoveLayer(_layer);
}

void UIModule::Draw(Painter& painter) {
    UITree::Collect(_runtime.GetWorld(), UITree::CanvasSize(_runtime.GetWorld()), _nodes);
    // Nodes come back to front, so later ones paint over earlier ones. An object without an active
    // graphic paints nothing but stays in the list.
    for (const UINode& node : _nodes)
        for (const auto& component : node.object->Components())
            if (auto* graphic = dynamic_cast<UIGraphic*>(component.get()); graphic && graphic->IsActive())
                graphic->Draw(painter, node);
}

void RegisterUIComponents() {
    using ComponentTypes::Register;
    Register<UIRect>("UIRect");
    Register<Image>("Image");
    Register<Label>("Label");
    Register<Button>("Button");
    Register<Slider>("Slider");
    Register<AlphaGroup>("AlphaGroup");
    Register<UILayer>("UILayer");
    Register<VideoSurface>("VideoSurface");
    Register<ActivityIndicator>("ActivityIndicator");
}

}  // namespace Engine
