/*
 * Switches a window's object on and off, with the setup hooks, events and focus scope placed
 * around that switch.
 */
#include "game/Scripts/UI/WindowBase/Window.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FocusNavigation.h"
#include "game/Scripts/Extensions/EntityExtensions.h"

namespace Scripts::UI::WindowBase {

void Window::SetupInternal() {
    OnSetupInternal();
    OnSetup();
}

void Window::ForceOpen(bool makeTop) {
    if (makeTop) Object().SetAsLastSibling();
    Opening.Invoke(*this);
    Extensions::EntityExtensions::Enable(Object());
    // The focus scope opens after activation; without a FocusNavigation in the runtime this step
    // is skipped and the window opens all the same.
    if (auto* focus = Object().GetWorld().Owner().Find<Engine::FocusNavigation>()) focus->OpenScope(Object());
}

void Window::ForceClose() {
    OnClose();
    Extensions::EntityExtensions::Disable(Object());
    if (auto* focus = Object().GetWorld().Owner().Find<Engine::FocusNavigation>()) focus->CloseScope(Object());
    Closed.Invoke(*this);
}

}  // namespace Scripts::UI::WindowBase
