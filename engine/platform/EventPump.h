#pragma once
#include "engine/core/Event.h"
#include "engine/loop/FrameLoop.h"

#include <SDL.h>

namespace Engine {

class Runtime;

// Reads the platform's event queue once per frame in the input phase and turns it into
// signals. Facilities that need raw events (window, pointers) subscribe to RawEvent.
// Works without a display: only SDL's event subsystem is needed.
class EventPump {
public:
    explicit EventPump(FrameLoop& loop);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // The pump of the current runtime, made and attached on first use.
    static EventPump& Of(Runtime& runtime);

    Event<const SDL_Event&> RawEvent;
    // The back key (Escape, or a device's back button) pressed; repeats while held are not.
    Event<> BackPressed;
    // Focus gained (true) or lost (false).
    Event<bool> FocusChanged;
    // The application went to the background or was minimised (true), or came back (false).
    Event<bool> PauseChanged;
    // The window was closed or the platform asked the program to end.
    Event<> QuitRequested;

    void Pump();

private:
    void Dispatch(const SDL_Event& event);

    FrameLoop& _loop;
    FrameLoop::HookId _hook = 0;
    bool _paused = false;
};

}  // namespace Engine
