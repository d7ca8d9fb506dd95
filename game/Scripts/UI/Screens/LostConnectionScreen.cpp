#include "game/Scripts/UI/Screens/LostConnectionScreen.h"

#include "game/Scripts/UI/WindowBase/WindowControls.h"

namespace Scripts::UI::Screens {

void LostConnectionScreen::Load(const Engine::TemplateFields& fields) {
    _retryButton = WindowBase::WindowControls::Required<Engine::Button>(fields, "retryButton");
}

void LostConnectionScreen::OnOpen(std::function<void()> onRetry) {
    _onRetry = std::move(onRetry);
    // Opened again while open: still one subscription, so one press runs one retry.
    _retryButton->Clicked.Remove(RetryDelegate());
    _retryButton->Clicked.Add(RetryDelegate());
}

void LostConnectionScreen::OnClose() { _retryButton->Clicked.Remove(RetryDelegate()); }

void LostConnectionScreen::RetryHandler() {
    ForceClose();
    // A copy: the action may open this screen again with a new action.
    const std::function<void()> retry = _onRetry;
    if (retry) retry();
}

}  // namespace Scripts::UI::Screens
