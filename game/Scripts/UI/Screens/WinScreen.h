#pragma once
#include "engine/core/Event.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

namespace Engine {
class Button;
}

namespace Scripts::UI::Screens {

// Shown when a level is won, with a button to the next level. It only reports the click;
// the listener decides what follows.
// Template field: "nextButton" (an object with a Button).
class WinScreen : public WindowBase::SimpleScreen {
public:
    Engine::Event<> NextButtonClicked;

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void Awake() override;

private:
    Engine::Button* _nextButton = nullptr;  // under this object
};

}  // namespace Scripts::UI::Screens
