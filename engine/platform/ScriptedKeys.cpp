/*
 * Builds SDL keyboard events by hand and puts them on SDL's own queue, where the event pump finds
 * them. The constructor makes sure the runtime has a pump, which also starts SDL's event
 * subsystem.
 */
#include "engine/platform/ScriptedKeys.h"

#include "engine/core/Errors.h"
#include "engine/platform/EventPump.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

ScriptedKeys::ScriptedKeys(Runtime& runtime) { EventPump::Of(runtime); }

void ScriptedKeys::Push(std::uint32_t type, SDL_Keycode key, Uint16 modifiers) {
    SDL_Event event{};
    event.type = type;
    // With no focused window, as when headless, the id is 0.
    event.key.windowID = SDL_GetKeyboardFocus() ? SDL_GetWindowID(SDL_GetKeyboardFocus()) : 0;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    // Only a negative result is an error; SDL returns 0 when an event filter dropped the event,
    // and that passes silently.
    if (SDL_PushEvent(&event) < 0) throw InvalidOperationError(std::string("cannot queue input: ") + SDL_GetError());
}

void ScriptedKeys::Press(SDL_Keycode key, Uint16 modifiers) { Push(SDL_KEYDOWN, key, modifiers); }
void ScriptedKeys::Release(SDL_Keycode key, Uint16 modifiers) { Push(SDL_KEYUP, key, modifiers); }

}  // namespace Engine
