#pragma once
#include <SDL.h>

namespace Engine {

class Runtime;

// The desktop's full-screen keys: F11 and Alt+Enter switch the window between full screen
// and a window. The choice is kept in the runtime's preferences, if it has any
// ("FullScreen": 1 or 0), and the next windowed start opens the same way. Does nothing
// headless.
class FullScreen {
public:
    static constexpr const char* PreferenceKey = "FullScreen";

    // Attaches it to a runtime with a renderer, and puts the window as the preferences say.
    static FullScreen& Start(Runtime& runtime);

    explicit FullScreen(Runtime& runtime);
    ~FullScreen();
    FullScreen(const FullScreen&) = delete;
    FullScreen& operator=(const FullScreen&) = delete;

    void Toggle();

private:
    void OnRawEvent(const SDL_Event& event);

    Runtime& _runtime;
};

}  // namespace Engine
