#pragma once
#include "engine/core/Event.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

#include <string>

namespace Engine {
class Button;
class Label;
}  // namespace Engine

namespace Scripts::UI::Screens {

// The start-screen mode's first screen: the game's name, a play button and a settings
// button. It only reports the clicks; the listener decides what follows.
// Template fields: "settingsButton", "playButton" (objects with a Button), "gameNameText"
// (an object with a Label).
class StartScreen : public WindowBase::SimpleScreen {
public:
    Engine::Event<> SettingsButtonClicked;
    Engine::Event<> PlayButtonClicked;

    void SetupGameName(std::string gameName);

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void Awake() override;

private:
    Engine::Button* _settingsButton = nullptr;  // under this object
    Engine::Button* _playButton = nullptr;      // under this object
    Engine::Label* _gameNameText = nullptr;     // under this object
};

}  // namespace Scripts::UI::Screens
