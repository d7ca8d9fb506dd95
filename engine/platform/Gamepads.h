#pragma once
#include "engine/core/Event.h"

#include <SDL.h>

#include <map>

namespace Engine {

class Runtime;

// The game controllers plugged in, over SDL's game controller API: each one is opened when
// it is plugged in (or found at start) and closed when it goes, so that its buttons, sticks
// and triggers arrive as controller events through the event pump. Any number of pads at
// once; each is told apart by its instance id.
class Gamepads {
public:
    // Raw stick and trigger values run from -32768 to 32767; past this counts as pushed.
    static constexpr int PushedAxis = 16000;
    // Back under this counts as let go: a gap, so that a stick resting near the line does
    // not chatter.
    static constexpr int ReleasedAxis = 8000;

    // The pads of the runtime, made and attached on first use (after its event pump).
    static Gamepads& Of(Runtime& runtime);

    explicit Gamepads(Runtime& runtime);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    int Count() const { return static_cast<int>(_pads.size()); }
    // Whether the pad is still plugged in; SDL lets go of the buttons of one pulled out
    // before it says it went, and those releases are no presses.
    bool Attached(SDL_JoystickID id) const;
    // False when the platform has no controller support; the game plays on without pads.
    bool Available() const { return _initialised; }

    // A pad was plugged in (true) or pulled out (false), by instance id.
    Event<SDL_JoystickID, bool> Plugged;

private:
    void OnRawEvent(const SDL_Event& event);
    void Open(int deviceIndex);

    Runtime& _runtime;
    bool _initialised = false;
    std::map<SDL_JoystickID, SDL_GameController*> _pads;
};

}  // namespace Engine
