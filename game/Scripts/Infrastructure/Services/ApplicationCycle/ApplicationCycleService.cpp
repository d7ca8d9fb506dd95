/*
 * Passes the event pump's back, focus, pause and quit signals on to the service's own events
 * between OnEnable and OnDisable. Focus and pause go through unchanged, while back presses are
 * limited to one a frame and quit to one for the component's life. Quit can come from the pump or
 * from the end-of-frame hook, and both paths meet in one handler.
 */
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/ApplicationCycleService.h"

#include "engine/platform/EventPump.h"
#include "engine/runtime/Runtime.h"

namespace Scripts::Infrastructure::Services::ApplicationCycle {
namespace {
using Self = ApplicationCycleService;
}

void ApplicationCycleService::OnEnable() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    _pump = &Engine::EventPump::Of(runtime);
    // OnDisable removes each handler by binding the same method and object again, so every Add
    // here needs its matching Remove there.
    _pump->BackPressed.Add(Engine::Delegate<void()>::Bind<&Self::EventPump_OnBackPressed>(this));
    _pump->FocusChanged.Add(Engine::Delegate<void(bool)>::Bind<&Self::EventPump_OnFocusChanged>(this));
    _pump->PauseChanged.Add(Engine::Delegate<void(bool)>::Bind<&Self::EventPump_OnPauseChanged>(this));
    _pump->QuitRequested.Add(Engine::Delegate<void()>::Bind<&Self::EventPump_OnQuitRequested>(this));
    // A quit asked for by the program itself (a signal, a time limit) ends the loop after
    // this frame: tell the subscribers before that.
    _loop = &runtime.Loop();
    _quitHook = _loop->AddHook(Engine::FramePhase::EndOfFrame, [this] {
        if (_loop->QuitRequested()) EventPump_OnQuitRequested();
    });
}

void ApplicationCycleService::OnDisable() {
    _pump->BackPressed.Remove(Engine::Delegate<void()>::Bind<&Self::EventPump_OnBackPressed>(this));
    _pump->FocusChanged.Remove(Engine::Delegate<void(bool)>::Bind<&Self::EventPump_OnFocusChanged>(this));
    _pump->PauseChanged.Remove(Engine::Delegate<void(bool)>::Bind<&Self::EventPump_OnPauseChanged>(this));
    _pump->QuitRequested.Remove(Engine::Delegate<void()>::Bind<&Self::EventPump_OnQuitRequested>(this));
    // The hook captures this, so it must not outlast the enabled state; it is removed while _loop
    // is still set.
    _loop->RemoveHook(_quitHook);
    _pump = nullptr;
    _loop = nullptr;
}

void ApplicationCycleService::EventPump_OnBackPressed() {
    // Two presses in frame 120 raise one event: the first stores 120, the second finds it and
    // returns. A press in frame 121 passes again.
    const long long frame = Engine::Time::FrameCount();
    if (frame == _backFrame) return;
    _backFrame = frame;
    _backButtonClicked.Invoke();
}

void ApplicationCycleService::EventPump_OnFocusChanged(bool hasFocus) { _applicationFocus.Invoke(hasFocus); }

void ApplicationCycleService::EventPump_OnPauseChanged(bool paused) { _applicationPause.Invoke(paused); }

void ApplicationCycleService::EventPump_OnQuitRequested() {
    if (_quitRaised) return;
    // Set before Invoke, so a subscriber that causes another quit signal does not start a second
    // round.
    _quitRaised = true;
    _applicationQuit.Invoke();
}

}  // namespace Scripts::Infrastructure::Services::ApplicationCycle
