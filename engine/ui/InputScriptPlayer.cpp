/*
 * Feeds a loaded script into the running game on the game's own clock. A hook in the input phase
 * walks the event list with one index that only moves forward, and passes each due event to the
 * scripted pointer, the scripted keys or the forced reachability. The walk relies on the list
 * being in time order, which reading the script has ensured.
 */
#include "engine/ui/InputScriptPlayer.h"

#include "engine/net/Reachability.h"
#include "engine/runtime/Runtime.h"

namespace Engine {
namespace {

SDL_Keycode KeyCode(InputScriptEvent::Key key) {
    switch (key) {
        case InputScriptEvent::Key::Escape: return SDLK_ESCAPE;
        case InputScriptEvent::Key::Space: return SDLK_SPACE;
        case InputScriptEvent::Key::Enter: return SDLK_RETURN;
        case InputScriptEvent::Key::Tab:
        case InputScriptEvent::Key::ShiftTab: return SDLK_TAB;
        case InputScriptEvent::Key::Up: return SDLK_UP;
        case InputScriptEvent::Key::Down: return SDLK_DOWN;
        case InputScriptEvent::Key::Left: return SDLK_LEFT;
        case InputScriptEvent::Key::Right: return SDLK_RIGHT;
        case InputScriptEvent::Key::F11: return SDLK_F11;
        case InputScriptEvent::Key::None: break;
    }
    return SDLK_UNKNOWN;
}

// Shift+Tab has the same key code as Tab, so the modifier alone tells them apart; it goes with the
// release as well as the press.
Uint16 Modifiers(InputScriptEvent::Key key) { return key == InputScriptEvent::Key::ShiftTab ? KMOD_LSHIFT : KMOD_NONE; }

}  // namespace

InputScriptPlayer& InputScriptPlayer::Start(Runtime& runtime, InputScript script) {
    return runtime.Attach(std::make_unique<InputScriptPlayer>(runtime, std::move(script)));
}

InputScriptPlayer::InputScriptPlayer(Runtime& runtime, InputScript script)
    : _runtime(runtime), _script(std::move(script)), _pointer(runtime), _keys(runtime) {
    // The hook captures this, so it must not outlive the player; the destructor removes it.
    _hook = _runtime.Loop().AddHook(FramePhase::Input, [this] { QueueDueEvents(); });
}

InputScriptPlayer::~InputScriptPlayer() { _runtime.Loop().RemoveHook(_hook); }

void InputScriptPlayer::QueueDueEvents() {
    const double now = _runtime.GetClock().UnscaledTimeSinceStart();
    const auto& events = _script.Events();
    // Stops at the first event still to come. After a slow frame several may be due: with events
    // at 1.00 and 1.02 and the clock at 1.03, both are queued now, in list order.
    for (; _next < events.size() && events[_next].time <= now; ++_next) {
        const InputScriptEvent& event = events[_next];
        switch (event.type) {
            case InputScriptEvent::Type::PointerDown: _pointer.Press(event.position); break;
            case InputScriptEvent::Type::PointerMove: _pointer.MoveTo(event.position); break;
            case InputScriptEvent::Type::PointerUp: _pointer.Release(event.position); break;
            case InputScriptEvent::Type::KeyDown: _keys.Press(KeyCode(event.key), Modifiers(event.key)); break;
            case InputScriptEvent::Type::KeyUp: _keys.Release(KeyCode(event.key), Modifiers(event.key)); break;
            case InputScriptEvent::Type::NetworkDown: Reachability::SetForced(false); break;
            // Forced, not handed back to the interfaces: the run goes the same way on any machine.
            case InputScriptEvent::Type::NetworkUp: Reachability::SetForced(true); break;
        }
    }
}

}  // namespace Engine
