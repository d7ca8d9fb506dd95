/*
 * Restores the saved window mode at start and switches it on a key press seen through the event
 * pump's RawEvent. Each switch goes through Toggle, which asks the renderer first and then records
 * the result in the preferences. Without a windowed renderer, the constructor neither restores nor
 * subscribes.
 */
#include "engine/platform/FullScreen.h"

#include "engine/platform/EventPump.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

FullScreen& FullScreen::Start(Runtime& runtime) { return runtime.AttachNew<FullScreen>(runtime); }

FullScreen::FullScreen(Runtime& runtime) : _runtime(runtime) {
    Renderer* renderer = Renderer::Find(runtime);
    if (!renderer || !renderer->Windowed()) return;
    if (auto* prefs = runtime.Find<Preferences>()) renderer->SetFullScreen(prefs->GetInt(PreferenceKey, 0) != 0);
    EventPump::Of(runtime).RawEvent.Add(Delegate<void(const SDL_Event&)>::Bind<&FullScreen::OnRawEvent>(this));
}

FullScreen::~FullScreen() {
    // Looked up with Find, not Of, so that a pump already gone is not made anew during shutdown.
    if (auto* pump = _runtime.Find<EventPump>())
        pump->RawEvent.Remove(Delegate<void(const SDL_Event&)>::Bind<&FullScreen::OnRawEvent>(this));
}

void FullScreen::Toggle() {
    Renderer* renderer = Renderer::Find(_runtime);
    if (!renderer || !renderer->Windowed()) return;
    const bool on = renderer->SetFullScreen(!renderer->FullScreen());
    // Stores what the renderer returned, not the mode that was asked for.
    if (auto* prefs = _runtime.Find<Preferences>()) prefs->SetInt(PreferenceKey, on ? 1 : 0);
}

void FullScreen::OnRawEvent(const SDL_Event& event) {
    // Repeats are dropped, or holding the key would flip the window back and forth.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
    if (key == SDLK_F11 || altEnter) Toggle();
}

}  // namespace Engine
