/*
 * Finds the back button in the template and, on waking, forwards its clicks to the screen's own
 * event.
 */
#include "game/Scripts/UI/Screens/GameScreen.h"

#include "game/Scripts/UI/WindowBase/WindowControls.h"

namespace Scripts::UI::Screens {

void GameScreen::Load(const Engine::TemplateFields& fields) {
    _backButton = WindowBase::WindowControls::Required<Engine::Button>(fields, "backButton");
}

// Dereferences the button, so Load must come first.
void GameScreen::Awake() { WindowBase::WindowControls::RaiseOnClick(*_backButton, BackButtonClicked); }

}  // namespace Scripts::UI::Screens
