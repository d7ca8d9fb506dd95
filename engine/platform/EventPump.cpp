/*
 * Drains SDL's queue in the input phase and hands each event first to RawEvent subscribers, then
 * to Dispatch, which turns keys and buttons into signals and window and application events into
 * state flags. Settle derives pause and focus from those flags and the cover count, and raises
 * only what differs from what it last raised. SetCovered feeds the same path from outside the
 * queue.
 */
#include "engine/platform/EventPump.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {

EventPump::EventPump(FrameLoop& loop) : _loop(loop) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        throw InvalidOperationError(std::string("platform events unavailable: ") + SDL_GetError());
    _hook = _loop.AddHook(FramePhase::Input, [this] { Pump(); });
}

EventPump::~EventPump() {
    // The hook captures this pump, so it goes before anything else is torn down.
    _loop.RemoveHook(_hook);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

EventPump& EventPump::Of(Runtime& runtime) {
    if (auto* pump = runtime.Find<EventPump>()) return *pump;
    return runtime.Attach(std::make_unique<EventPump>(runtime.Loop()));
}

void EventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Dispatch(event);
}

void EventPump::SetCovered(bool covered) {
    // Two covers need two removals before the game resumes; a removal too many leaves the count at
    // 0.
    _covers = covered ? _covers + 1 : std::max(0, _covers - 1);
    Settle();
}

void EventPump::Dispatch(const SDL_Event& event) {
    RawEvent.Invoke(event);
    switch (event.type) {
        case SDL_KEYDOWN:
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                Back();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) Back();
            else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) MenuPressed.Invoke();
            break;
        case SDL_WINDOWEVENT: DispatchWindow(event.window.event); break;
        case SDL_APP_WILLENTERBACKGROUND: _background = true; break;
        case SDL_APP_DIDENTERFOREGROUND: _background = false; break;
        case SDL_QUIT: QuitRequested.Invoke(); return;
        // Events that touch no pause or focus state skip Settle.
        default: return;
    }
    Settle();
}

void EventPump::Back() {
    if (Covered()) CoveredBackPressed.Invoke();
    else BackPressed.Invoke();
}

void EventPump::DispatchWindow(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: _windowFocused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _windowFocused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: _minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: _minimised = false; break;
        case SDL_WINDOWEVENT_HIDDEN: _hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: _hidden = false; break;
        default: break;
    }
}

// Minimising a focused game raises FocusChanged(false), pauses the loop, then raises
// PauseChanged(true). Restoring it with the window flagged as focused skips the first test,
// resumes the loop, raises PauseChanged(false) and last FocusChanged(true).
void EventPump::Settle() {
    const bool paused = _minimised || _hidden || _background || _covers > 0;
    // A paused game counts as unfocused even if the window still has the keyboard, as under a
    // cover.
    const bool focused = _windowFocused && !paused;
    // Losing: focus goes first, then the pause. Coming back: the resume first, then focus.
    if (focused != _focused && !focused) FocusChanged.Invoke(_focused = false);
    if (paused != _paused) {
        _loop.SetPaused(paused);
        PauseChanged.Invoke(_paused = paused);
    }
    if (focused != _focused) FocusChanged.Invoke(_focused = focused);
}

}  // namespace Engine
