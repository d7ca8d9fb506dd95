/*
 * Merges pointer callbacks and raw keyboard events into one pair of events. Both sources end in
 * Hold and Release, which switch the hint before telling the listeners. The keyboard is heard only
 * between OnOpen and OnClose.
 */
#include "game/Scripts/UI/Screens/InputScreen.h"

#include "engine/platform/EventPump.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <SDL.h>

namespace Scripts::UI::Screens {

void InputScreen::Load(const Engine::TemplateFields& fields) {
    _holdToPlayText = fields.Object("holdToPlayText");
    if (!_holdToPlayText) fields.Fail("holdToPlayText", "missing field");
}

void InputScreen::OnOpen() {
    // Brings the hint back if the last closing came during a hold.
    _holdToPlayText->SetActive(true);
    _pump = &Engine::EventPump::Of(Object().GetWorld().Owner());
    _pump->RawEvent.Add(KeyDelegate());
}

void InputScreen::OnClose() {
    if (_pump) _pump->RawEvent.Remove(KeyDelegate());
    _pump = nullptr;
    // The release of a key still held will not be heard; left true, this would make the next
    // opening ignore its first press.
    _spaceHeld = false;
}

void InputScreen::OnPointerDown(const Engine::PointerEventData&) { Hold(); }

void InputScreen::OnPointerUp(const Engine::PointerEventData&) { Release(); }

void InputScreen::OnKeyEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    if (event.key.keysym.sym != SDLK_SPACE) return;
    // A held key sends repeated key-downs; only the first one starts a hold.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && !_spaceHeld) {
        _spaceHeld = true;
        Hold();
    } else if (event.type == SDL_KEYUP && _spaceHeld) {
        // Reached only after a press seen here, so a space bar already down at opening causes no
        // stray PointerUp.
        _spaceHeld = false;
        Release();
    }
}

void InputScreen::Hold() {
    _holdToPlayText->SetActive(false);
    PointerDown.Invoke();
}

void InputScreen::Release() {
    _holdToPlayText->SetActive(true);
    PointerUp.Invoke();
}

}  // namespace Scripts::UI::Screens
