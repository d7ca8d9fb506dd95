/*
 * Relays the engine's back, focus, pause and quit signals as events that listeners reach through
 * the interface. The handlers are tied to the enabled state, and the pump and loop pointers hold
 * only for that time.
 */
#pragma once
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/IApplicationCycleService.h"

namespace Engine {
class EventPump;
}

namespace Scripts::Infrastructure::Services::ApplicationCycle {

// Listens to the engine's event pump while active.
class ApplicationCycleService : public Engine::Component, public IApplicationCycleService {
public:
    Engine::Event<>& BackButtonClicked() override { return _backButtonClicked; }
    Engine::Event<bool>& ApplicationFocus() override { return _applicationFocus; }
    Engine::Event<bool>& ApplicationPause() override { return _applicationPause; }
    Engine::Event<>& ApplicationQuit() override { return _applicationQuit; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EventPump_OnBackPressed();
    void EventPump_OnFocusChanged(bool hasFocus);
    void EventPump_OnPauseChanged(bool paused);
    void EventPump_OnQuitRequested();

    // The accessors hand these out by reference, so a listener must not use such a reference once
    // the component is destroyed.
    Engine::Event<> _backButtonClicked;
    Engine::Event<bool> _applicationFocus;
    Engine::Event<bool> _applicationPause;
    Engine::Event<> _applicationQuit;

    Engine::EventPump* _pump = nullptr;  // while enabled
    Engine::FrameLoop* _loop = nullptr;  // while enabled
    // Belongs to the loop in _loop and means nothing without it.
    Engine::FrameLoop::HookId _quitHook = 0;
    // -1 stands for no press so far.
    long long _backFrame = -1;  // the frame of the last back press passed on
    bool _quitRaised = false;
};

}  // namespace Scripts::Infrastructure::Services::ApplicationCycle
