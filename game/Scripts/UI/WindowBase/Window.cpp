/*
 * Runs the fixed steps of opening and closing. On closing, OnClose still sees an active object,
 * while listeners of Closed see an inactive one.
 */
#include "game/Scripts/UI/WindowBase/Window.h"

#include "engine/scene/SceneObject.h"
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
}

void Window::ForceClose() {
    OnClose();
    Extensions::EntityExtensions::Disable(Object());
    Closed.Invoke(*this);
}

}  // namespace Scripts::UI::WindowBase
