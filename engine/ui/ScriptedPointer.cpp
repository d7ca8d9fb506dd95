/*
 * Turns design points into synthetic SDL mouse and finger events and puts them on SDL's event
 * queue. The public calls are thin wrappers over two push methods, which convert the point to
 * window coordinates and stamp the event with the window's id. Events wait in the queue in the
 * order of the calls, so a press must be issued before its move and release. No record is kept
 * here of what is pressed.
 */
#include "engine/ui/ScriptedPointer.h"

#include "engine/core/Errors.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UIRect.h"

#include <SDL.h>

#include <cmath>

namespace Engine {

ScriptedPointer::ScriptedPointer(Runtime& runtime) : _runtime(runtime) { EventPump::Of(runtime); }

// Without a renderer there is no letterbox to apply, so the design point serves as the window
// point unchanged.
Vec2 ScriptedPointer::ToWindow(Vec2 design) const {
    if (Renderer* renderer = Renderer::Find(_runtime)) return renderer->DesignToWindow(design);
    return design;
}

std::uint32_t ScriptedPointer::WindowId() const {
    Renderer* renderer = Renderer::Find(_runtime);
    return renderer && renderer->Window() ? SDL_GetWindowID(renderer->Window()) : 0;
}

void ScriptedPointer::PushMouse(std::uint32_t type, Vec2 design) {
    const Vec2 window = ToWindow(design);
    SDL_Event event{};
    event.type = type;
    // Mouse events carry whole pixels. Rounding goes to the nearest one, so 10.6 becomes 11 where
    // a plain cast would give 10.
    const int x = static_cast<int>(std::lround(window.x)), y = static_cast<int>(std::lround(window.y));
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = WindowId();
        event.motion.which = 0;
        // The left button is reported as held whether or not Press came first, so a motion reads
        // as a drag, not a hover.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = WindowId();
        event.button.which = 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    if (SDL_PushEvent(&event) < 0) throw InvalidOperationError(std::string("cannot queue input: ") + SDL_GetError());
}

void ScriptedPointer::PushFinger(std::uint32_t type, std::int64_t finger, Vec2 design) {
    // SDL finger positions are fractions of the window, not pixels: x 100 in a window 400 wide is
    // sent as 0.25. Without a renderer the size stays 1 x 1 and the point goes out undivided.
    Vec2 size{1, 1};
    if (Renderer* renderer = Renderer::Find(_runtime)) size = renderer->WindowSize();
    const Vec2 window = ToWindow(design);
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = window.x / size.x;
    event.tfinger.y = window.y / size.y;
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    event.tfinger.windowID = WindowId();
    if (SDL_PushEvent(&event) < 0) throw InvalidOperationError(std::string("cannot queue input: ") + SDL_GetError());
}

void ScriptedPointer::Press(Vec2 design) { PushMouse(SDL_MOUSEBUTTONDOWN, design); }
void ScriptedPointer::MoveTo(Vec2 design) { PushMouse(SDL_MOUSEMOTION, design); }
void ScriptedPointer::Release(Vec2 design) { PushMouse(SDL_MOUSEBUTTONUP, design); }
void ScriptedPointer::Click(Vec2 design) {
    Press(design);
    Release(design);
}

void ScriptedPointer::FingerDown(std::int64_t finger, Vec2 design) { PushFinger(SDL_FINGERDOWN, finger, design); }
void ScriptedPointer::FingerUp(std::int64_t finger, Vec2 design) { PushFinger(SDL_FINGERUP, finger, design); }

Vec2 ScriptedPointer::CenterOf(const UIRect& rect) { return rect.ScreenRect().Center(); }

}  // namespace Engine
