/*
 * Turns pointer and focus-key input into a pressed state, a tint and the Clicked event. The
 * pointer path gets its click as a separate event, while the focus path raises it from OnFocusUp.
 * Each change of state ends in ShowState, which derives the tint from the current flags.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/UIFields.h"
#include "engine/ui/UIGraphic.h"

#include <utility>

namespace Engine {

void Button::Awake() {
    // A target read by Load is kept; the object's own graphic is the fallback.
    if (!_target) _target = Object().GetComponent<UIGraphic>();
    ShowState();
}

void Button::OnDisable() {
    // A button hidden while held may get no release, so it would come back looking pressed.
    _pressed = false;
    ShowState();
}

void Button::SetInteractable(bool value) {
    _interactable = value;
    if (!value) _pressed = false;
    ShowState();
}

bool Button::IsInteractableInHierarchy() const { return _interactable && AlphaGroup::InteractionAllowed(Object()); }

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractableInHierarchy()) return;
    _pressed = true;
    ShowState();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ShowState();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractableInHierarchy()) return;
    Clicked.Invoke();
}

void Button::OnFocusDown() {
    if (!IsInteractableInHierarchy()) return;
    _pressed = true;
    ShowState();
}

void Button::OnFocusUp(bool completed) {
    // Without a press still held there is nothing to finish: disabling the button in between
    // cleared the flag, and this release then raises no click.
    if (!std::exchange(_pressed, false)) return;
    ShowState();
    // Checked again, as an alpha group may have been turned off during the press.
    if (completed && IsInteractableInHierarchy()) Clicked.Invoke();
}

void Button::ShowState() {
    if (!_target) return;
    // Disabled wins over pressed. Only the button's own flag counts here, not the groups above it.
    _target->SetStateTint(!_interactable ? _disabledTint : _pressed ? _pressedTint : Color::White());
}

void Button::Load(const TemplateFields& fields) {
    _target = fields.ComponentRef<UIGraphic>("target");
    _interactable = fields.Get<bool>("interactable", _interactable);
    _pressedTint = UIFields::ReadColor(fields, "pressedTint", _pressedTint);
    _disabledTint = UIFields::ReadColor(fields, "disabledTint", _disabledTint);
    _opensMenu = fields.Get<bool>("opensMenu", _opensMenu);
}

}  // namespace Engine
