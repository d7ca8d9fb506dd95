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
    // The back key (Escape, a device's back button, a game controller's B) pressed while
    // nothing covers the game; repeats while held are not.
    Event<> BackPressed;
    // The back key pressed while full-screen content of another party covers the game: as
    // on a phone, it is that content's (an ad's), not the game's.
    Event<> CoveredBackPressed;
    // A game controller's Start button: the menu key.
    Event<> MenuPressed;
    // Focus gained (true) or lost (false).
    Event<bool> FocusChanged;
    // The application was paused (true: minimised, hidden, in the background or covered by
    // full-screen content) or resumed (false). As on a phone, focus is lost before a pause
    // and regained after the resume; the frame loop is paused in between.
    Event<bool> PauseChanged;
    // The window was closed or the platform asked the program to end.
    Event<> QuitRequested;

    void Pump();

    // Full-screen content of another party (an ad) went up over the game (true) or went away
    // (false); nested covers count.
    void SetCovered(bool covered);
    bool Paused() const { return _paused; }
    bool Covered() const { return _covers > 0; }

private:
    void Dispatch(const SDL_Event& event);
    void DispatchWindow(Uint8 event);
    // Raises what changed since the last call, in a phone's order.
    void Settle();
    void Back();

    FrameLoop& _loop;
    FrameLoop::HookId _hook = 0;
    bool _windowFocused = true;
    bool _minimised = false;
    bool _hidden = false;
    bool _background = false;
    int _covers = 0;
    bool _focused = true;  // as last raised
    bool _paused = false;  // as last raised
};

}  // namespace Engine
