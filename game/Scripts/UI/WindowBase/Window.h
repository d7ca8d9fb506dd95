#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Scripts::UI::WindowBase {

// A screen or popup: a component on its own object, a direct child of the UI root's
// window container. It is open exactly while its object is active. Windows are made once
// at start-up and then only opened (activated) and closed (deactivated). Opening gives
// the keyboard's and pads' focus to its first control; closing gives it back.
class Window : public Engine::Component {
public:
    // Raised with the window while it is still inactive.
    Engine::Event<Window&> Opening;
    // Raised with the window once it is inactive.
    Engine::Event<Window&> Closed;

    // Runs OnSetupInternal, then OnSetup; the UI system calls it once after collecting
    // every window, so OnSetup may fetch other windows.
    void SetupInternal();

    // Closes at once: OnClose, deactivate, then Closed.
    virtual void ForceClose();

protected:
    virtual void OnSetupInternal() {}
    virtual void OnSetup() {}
    virtual void OnClose() {}

    // Optionally moves the window above its siblings, raises Opening, then activates it.
    void ForceOpen(bool makeTop);
};

}  // namespace Scripts::UI::WindowBase
