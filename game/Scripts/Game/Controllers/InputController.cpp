/*
 * Turns presses and releases on the input screen into Play and Pause calls on the video screen,
 * keeping no record of whether the video is running. StartGame attaches the two handlers and
 * Cleanup detaches them.
 */
#include "game/Scripts/Game/Controllers/InputController.h"

#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Game::Controllers {

using Self = InputController;
using UI::System::UISystem;

InputController::InputController()
    : _inputScreen(UISystem::Get<UI::Screens::InputScreen>()),
      _videoScreen(UISystem::Get<UI::Screens::VideoScreen>()) {}

void InputController::StartGame() {
    _inputScreen->PointerDown.Add(Engine::Delegate<void()>::Bind<&Self::InputScreen_OnPointedDown>(this));
    _inputScreen->PointerUp.Add(Engine::Delegate<void()>::Bind<&Self::InputScreen_OnPointedUp>(this));
}

void InputController::Cleanup() {
    // Bound to the same methods and object as in StartGame, since that pair identifies the handler
    // to take out.
    _inputScreen->PointerDown.Remove(Engine::Delegate<void()>::Bind<&Self::InputScreen_OnPointedDown>(this));
    _inputScreen->PointerUp.Remove(Engine::Delegate<void()>::Bind<&Self::InputScreen_OnPointedUp>(this));
}

void InputController::InputScreen_OnPointedDown() { _videoScreen->Play(); }

void InputController::InputScreen_OnPointedUp() { _videoScreen->Pause(); }

}  // namespace Scripts::Game::Controllers
