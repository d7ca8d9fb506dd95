#pragma once
#include "engine/core/Event.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

namespace Engine {
class Button;
}

namespace Scripts::UI::Screens {

// A screen over the game with a back button. It only reports the click; the listener
// decides what follows.
// Template field: "backButton" (an object with a Button).
class GameScreen : public WindowBase::SimpleScreen {
public:
    Engine::Event<> BackButtonClicked;

    void Load(const Engine::TemplateFields& fields) override;

protected:
    bool MakeTopOnLoad() const override { return true; }
    void Awake() override;

private:
    Engine::Button* _backButton = nullptr;  // under this object
};

}  // namespace Scripts::UI::Screens
