#pragma once
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class UIGraphic;

// A control that raises Clicked when it is pressed and released under the pointer.
// While held it tints its target graphic (the pressed state), and when it is not
// interactable it shows the disabled tint and ignores the pointer.
// Template fields: "target" { "ref": path } (the graphic to tint; default the graphic on
// this object), "interactable", "pressedTint", "disabledTint".
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> Clicked;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Its own flag and that of every alpha group above it.
    bool IsInteractableInHierarchy() const;
    bool IsPressed() const { return _pressed; }
    UIGraphic* Target() const { return _target; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    void Load(const TemplateFields& fields) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowState();

    UIGraphic* _target = nullptr;  // on this object or below it: lives as long as this button
    bool _interactable = true;
    bool _pressed = false;
    Color _pressedTint{0.72f, 0.72f, 0.72f, 1};
    Color _disabledTint{0.8f, 0.8f, 0.8f, 0.5f};
};

}  // namespace Engine
