#include "engine/platform/EventPump.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

EventPump::EventPump(FrameLoop& loop) : _loop(loop) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        throw InvalidOperationError(std::string("platform events unavailable: ") + SDL_GetError());
    _hook = _loop.AddHook(FramePhase::Input, [this] { Pump(); });
}

EventPump::~EventPump() {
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

void EventPump::Dispatch(const SDL_Event& event) {
    RawEvent.Invoke(event);
    switch (event.type) {
        case SDL_KEYDOWN:
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                BackPressed.Invoke();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: FocusChanged.Invoke(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: FocusChanged.Invoke(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!_paused) PauseChanged.Invoke(_paused = true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (_paused) PauseChanged.Invoke(_paused = false);
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!_paused) PauseChanged.Invoke(_paused = true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (_paused) PauseChanged.Invoke(_paused = false);
            break;
        case SDL_QUIT: QuitRequested.Invoke(); break;
        default: break;
    }
}

}  // namespace Engine
