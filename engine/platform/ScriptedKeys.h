#pragma once
#include <SDL.h>

#include <cstdint>

namespace Engine {

class Runtime;

// Scripted key presses for tests and tools: each call queues the SDL event a real
// keyboard would send, so it goes through the event pump like real input. The events are
// handled in the input phase of the next frame.
class ScriptedKeys {
public:
    explicit ScriptedKeys(Runtime& runtime);

    // `modifiers`: the KMOD_ flags held with it (Shift for Shift+Tab, Alt for Alt+Enter).
    void Press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
    void Release(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);

private:
    static void Push(std::uint32_t type, SDL_Keycode key, Uint16 modifiers);
};

}  // namespace Engine
