/*
 * Finds the button while the template loads and forwards its clicks from Awake on, so Load has to
 * run before Awake dereferences the pointer.
 */
#include "game/Scripts/UI/Screens/WinScreen.h"

#include "game/Scripts/UI/WindowBase/WindowControls.h"

namespace Scripts::UI::Screens {

void WinScreen::Load(const Engine::TemplateFields& fields) {
    _nextButton = WindowBase::WindowControls::Required<Engine::Button>(fields, "nextButton");
}

void WinScreen::Awake() { WindowBase::WindowControls::RaiseOnClick(*_nextButton, NextButtonClicked); }

}  // namespace Scripts::UI::Screens
