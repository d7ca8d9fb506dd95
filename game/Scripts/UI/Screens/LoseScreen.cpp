/*
 * Takes the retry button from the template and turns its clicks into the screen's own event.
 */
#include "game/Scripts/UI/Screens/LoseScreen.h"

#include "game/Scripts/UI/WindowBase/WindowControls.h"

namespace Scripts::UI::Screens {

void LoseScreen::Load(const Engine::TemplateFields& fields) {
    _retryButton = WindowBase::WindowControls::Required<Engine::Button>(fields, "retryButton");
}

// Dereferences the button that Load must have set.
void LoseScreen::Awake() { WindowBase::WindowControls::RaiseOnClick(*_retryButton, RetryButtonClicked); }

}  // namespace Scripts::UI::Screens
