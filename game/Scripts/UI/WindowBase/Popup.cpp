#include "game/Scripts/UI/WindowBase/Popup.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/IApplicationCycleService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/Services/Times/ITimeService.h"
#include "game/Scripts/UI/Animator/PopupAnimator.h"

namespace Scripts::UI::WindowBase {

using Infrastructure::Services::DiContainer;
using Infrastructure::Services::ApplicationCycle::IApplicationCycleService;
using Infrastructure::Services::Times::ITimeService;

void Popup::Load(const Engine::TemplateFields& fields) {
    _closeButtons.clear();
    for (Engine::SceneObject* object : fields.Objects("closeButtons")) {
        auto* button = object->GetComponent<Engine::Button>();
        if (!button) fields.Fail("closeButtons", "object '" + object->Name() + "' has no Button");
        _closeButtons.push_back(button);
    }
}

void Popup::OnSetupInternal() { _popupAnimator = Object().GetComponent<Animator::PopupAnimator>(); }

void Popup::OpenPopup() {
    _timeService = DiContainer::Get<ITimeService>();
    _applicationCycle = DiContainer::Get<IApplicationCycleService>();
    ForceOpen(true);
    if (ShouldStopTime()) _timeService->StopTime();
    if (_popupAnimator)
        // A popup force-closed during its opening stays closed and unsubscribed.
        _popupAnimator->Open([this] {
            if (Object().ActiveSelf()) SubscribeCloseButtons();
        });
    else SubscribeCloseButtons();
}

void Popup::SubscribeCloseButtons() {
    if (ShouldCloseOnBackButtonClicked()) _applicationCycle->BackButtonClicked().Add(CloseDelegate());
    for (Engine::Button* button : _closeButtons) button->Clicked.Add(CloseDelegate());
}

void Popup::UnsubscribeCloseButtons() {
    // A popup that was never opened has nothing subscribed.
    if (ShouldCloseOnBackButtonClicked() && _applicationCycle)
        _applicationCycle->BackButtonClicked().Remove(CloseDelegate());
    for (Engine::Button* button : _closeButtons) button->Clicked.Remove(CloseDelegate());
}

void Popup::CloseHandler() {
    OnCloseButtonClicked();
    Close();
}

void Popup::Close() {
    UnsubscribeCloseButtons();
    if (_popupAnimator) _popupAnimator->Close([this] { ForceClose(); });
    else ForceClose();
}

void Popup::ForceClose() {
    // A closed popup must not react to its buttons or the back button any more: that
    // would close it again and give back time that someone else may have stopped.
    UnsubscribeCloseButtons();
    // Only a popup that stopped time when it opened gives it back.
    if (ShouldStopTime() && _timeService) _timeService->ReturnTime();
    Window::ForceClose();
}

}  // namespace Scripts::UI::WindowBase
