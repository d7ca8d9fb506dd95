/*
 * Joins two buttons to the screen's public events and leaves the title text to be set from
 * outside.
 */
#include "game/Scripts/UI/Screens/StartScreen.h"

#include "engine/ui/Label.h"
#include "game/Scripts/UI/WindowBase/WindowControls.h"

namespace Scripts::UI::Screens {

void StartScreen::Load(const Engine::TemplateFields& fields) {
    _settingsButton = WindowBase::WindowControls::Required<Engine::Button>(fields, "settingsButton");
    _playButton = WindowBase::WindowControls::Required<Engine::Button>(fields, "playButton");
    _gameNameText = WindowBase::WindowControls::Required<Engine::Label>(fields, "gameNameText");
}

// Load has to come first, since both buttons are dereferenced here.
void StartScreen::Awake() {
    WindowBase::WindowControls::RaiseOnClick(*_settingsButton, SettingsButtonClicked);
    WindowBase::WindowControls::RaiseOnClick(*_playButton, PlayButtonClicked);
}

// Needs the label from Load; the name is taken by value so that it can be moved on.
void StartScreen::SetupGameName(std::string gameName) { _gameNameText->SetText(std::move(gameName)); }

}  // namespace Scripts::UI::Screens
