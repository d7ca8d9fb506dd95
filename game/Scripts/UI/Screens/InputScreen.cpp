/*
 * Merges pointers, focus presses and gamepad triggers into one held state. Each input handler
 * hands its change to Update, which compares Held before and after and raises an event only when
 * the state flips. Raw pad events are followed from OnOpen to OnClose; closing empties the holders
 * directly, so it raises no PointerUp.
 */
#include "game/Scripts/UI/Screens/InputScreen.h"

#include "engine/platform/EventPump.h"
#include "engine/platform/Gamepads.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <algorithm>

namespace Scripts::UI::Screens {

void InputScreen::Load(const Engine::TemplateFields& fields) {
    _holdToPlayText = fields.Object("holdToPlayText");
    if (!_holdToPlayText) fields.Fail("holdToPlayText", "missing field");
}

void InputScreen::OnOpen() {
    _holdToPlayText->SetActive(true);
    _pump = &Engine::EventPump::Of(Object().GetWorld().Owner());
    _pump->RawEvent.Add(PadDelegate());
}

void InputScreen::OnClose() {
    if (_pump) _pump->RawEvent.Remove(PadDelegate());
    _pump = nullptr;
    _pointers.clear();
    _triggers.clear();
    _focusPresses = 0;
}

template <typename Change>
void InputScreen::Update(Change change) {
    // With one finger down, a second takes the count from 1 to 2: Held stays true and nothing is
    // raised. The hint is switched before the event, so listeners find it already up to date.
    const bool before = Held();
    change();
    if (Held() == before) return;
    _holdToPlayText->SetActive(!Held());
    if (Held()) PointerDown.Invoke();
    else PointerUp.Invoke();
}

void InputScreen::OnPointerDown(const Engine::PointerEventData& data) {
    Update([&] { _pointers.insert(data.pointerId); });
}

// Erasing an id that is not in the set changes nothing, so a release without a recorded press
// raises no event.
void InputScreen::OnPointerUp(const Engine::PointerEventData& data) {
    Update([&] { _pointers.erase(data.pointerId); });
}

void InputScreen::OnFocusDown() {
    Update([&] { ++_focusPresses; });
}

void InputScreen::OnFocusUp(bool) {
    // A release whose press came before the screen last opened is not counted.
    Update([&] { _focusPresses = std::max(0, _focusPresses - 1); });
}

void InputScreen::OnPadEvent(const SDL_Event& event) {
    // An unplugged pad sends no more axis motion, so its trigger would otherwise count as held
    // until the screen closes.
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        Update([&] { _triggers.erase(event.cdevice.which); });
        return;
    }
    if (event.type != SDL_CONTROLLERAXISMOTION || event.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
    const SDL_JoystickID pad = event.caxis.which;
    // A value that meets neither threshold leaves the trigger as it was.
    if (event.caxis.value >= Engine::Gamepads::PushedAxis) Update([&] { _triggers.insert(pad); });
    else if (event.caxis.value < Engine::Gamepads::ReleasedAxis) Update([&] { _triggers.erase(pad); });
}

}  // namespace Scripts::UI::Screens
