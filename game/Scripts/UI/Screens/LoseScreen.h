#pragma once
#include "engine/core/Event.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

namespace Engine {
class Button;
}

namespace Scripts::UI::Screens {

// Shown when a level is lost, with a button to try again. It only reports the click; the
// listener decides what follows.
// Template field: "retryButton" (an object with a Button).
class LoseScreen : public WindowBase::SimpleScreen {
public:
    Engine::Event<> RetryButtonClicked;

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void Awake() override;

private:
    Engine::Button* _retryButton = nullptr;  // under this object
};

}  // namespace Scripts::UI::Screens
