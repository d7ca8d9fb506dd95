#pragma once
#include "engine/core/Delegate.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "game/Scripts/UI/WindowBase/IWindow.h"
#include "game/Scripts/UI/WindowBase/Window.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
}
namespace Scripts::Infrastructure::Services::Times {
class ITimeService;
}
namespace Scripts::Infrastructure::Services::ApplicationCycle {
class IApplicationCycleService;
}
namespace Scripts::UI::Animator {
class PopupAnimator;
}

namespace Scripts::UI::WindowBase {

// A window that opens above every other, animated by an optional animator on its object,
// may stop game time while open, and closes by its close buttons and, if it says so, by
// the device's back button. The buttons take effect once the opening animation is done
// and are released when closing starts.
// Template field: "closeButtons" [ { "ref": path }, ... ] (objects with a Button).
class Popup : public Window, public IWindow {
public:
    // Unsubscribes the close buttons, then closes through the animator (or at once).
    void Close() final;
    // Releases the close buttons, gives stopped time back, then closes at once.
    void ForceClose() override;

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void OnSetupInternal() override;
    // Runs before Close when a close button or the back button closes the popup.
    virtual void OnCloseButtonClicked() {}
    virtual bool ShouldStopTime() const { return false; }
    virtual bool ShouldCloseOnBackButtonClicked() const { return false; }

    // The opening shared by the simple and payloaded popups.
    void OpenPopup();

private:
    void SubscribeCloseButtons();
    void UnsubscribeCloseButtons();
    void CloseHandler();
    Engine::Delegate<void()> CloseDelegate() { return Engine::Delegate<void()>::Bind<&Popup::CloseHandler>(this); }

    std::vector<Engine::Button*> _closeButtons;         // under this object
    Animator::PopupAnimator* _popupAnimator = nullptr;  // on this object, or none
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Times::ITimeService> _timeService;
    Scripts::Infrastructure::Services::ServiceHandle<
        Infrastructure::Services::ApplicationCycle::IApplicationCycleService>
        _applicationCycle;
};

}  // namespace Scripts::UI::WindowBase
