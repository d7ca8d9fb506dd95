#pragma once
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/FocusTarget.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class UIGraphic;

// A control that raises Clicked when it is pressed and released under the pointer, or by
// the press key while it has focus. While held it tints its target graphic (the pressed
// state), and when it is not interactable it shows the disabled tint, ignores the pointer
// and takes no focus.
// Template fields: "target" { "ref": path } (the graphic to tint; default the graphic on
// this object), "interactable", "pressedTint", "disabledTint", "opensMenu" (a pad's Start
// presses it while it is reachable: the settings button).
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IFocusTarget {
public:
    Event<> Clicked;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Its own flag and that of every alpha group above it.
    bool IsInteractableInHierarchy() const;
    bool IsPressed() const { return _pressed; }
    UIGraphic* Target() const { return _target; }
    bool OpensMenu() const { return _opensMenu; }
    void SetOpensMenu(bool value) { _opensMenu = value; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    bool AcceptsFocus() const override { return IsInteractableInHierarchy(); }
    // Pressed on the way down, clicked on a completed way up.
    void OnFocusDown() override;
    void OnFocusUp(bool completed) override;

    void Load(const TemplateFields& fields) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowState();

    UIGraphic* _target = nullptr;  // on this object or below it: lives as long as this button
    bool _interactable = true;
    bool _pressed = false;
    bool _opensMenu = false;
    Color _pressedTint{0.72f, 0.72f, 0.72f, 1};
    Color _disabledTint{0.8f, 0.8f, 0.8f, 0.5f};
};

}  // namespace Engine
