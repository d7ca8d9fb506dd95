#include "game/Scripts/UI/WindowBase/Window.h"

#include "engine/scene/SceneObject.h"

namespace Scripts::UI::WindowBase {

void Window::SetupInternal() {
    OnSetupInternal();
    OnSetup();
}

void Window::ForceOpen(bool makeTop) {
    if (makeTop) Object().SetAsLastSibling();
    Opening.Invoke(*this);
    Object().SetActive(true);
}

void Window::ForceClose() {
    OnClose();
    Object().SetActive(false);
    Closed.Invoke(*this);
}

}  // namespace Scripts::UI::WindowBase
