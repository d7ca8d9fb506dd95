#include "game/Scripts/Game/Controllers/VideoGameController.h"

#include "game/Scripts/Infrastructure/Services/Analytics/IAnalyticsService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/ICloseableUIService.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Game::Controllers {

using Infrastructure::Services::DiContainer;
using UI::System::UISystem;
using Self = VideoGameController;

VideoGameController::VideoGameController(int level, std::shared_ptr<Videos::VideoData> videoData)
    : _level(level),
      _videoData(std::move(videoData)),
      _analytics(DiContainer::Get<Infrastructure::Services::Analytics::IAnalyticsService>()),
      _closeableUI(DiContainer::Get<UI::System::ICloseableUIService>()),
      _levelScreen(UISystem::Get<UI::Screens::LevelScreen>()),
      _inputScreen(UISystem::Get<UI::Screens::InputScreen>()),
      _videoScreen(UISystem::Get<UI::Screens::VideoScreen>()->Weak<UI::Screens::VideoScreen>()) {}

VideoGameController::~VideoGameController() {
    // A controller dropped mid-game leaves the screens' events clean, if they are still there.
    if (_videoScreen.Alive()) {
        RemoveVideoHandlers();
        _inputController.Cleanup();
    }
}

void VideoGameController::StartGame() {
    _levelScreen->Open(_level);
    _videoScreen->Ready.Add(Engine::Delegate<void()>::Bind<&Self::VideoReady>(this));
    _videoScreen->Finished.Add(Engine::Delegate<void()>::Bind<&Self::VideoFinished>(this));
    // The screen shows the first frame and stays paused on it until the first touch.
    _videoScreen->Open(_videoData);
}

void VideoGameController::VideoReady() {
    _analytics->LevelStarted(_level);
    _videoScreen->Ready.Remove(Engine::Delegate<void()>::Bind<&Self::VideoReady>(this));
    _inputScreen->Open();
    _levelScreen->EnableRestartButton();
    _inputController.StartGame();
    _gameStarted.Invoke();
}

void VideoGameController::VideoFinished() {
    _analytics->LevelCompleted(_level);
    _winController.Win();
}

void VideoGameController::EndGame() {
    RemoveVideoHandlers();
    _inputController.Cleanup();
    _closeableUI->CloseAll();
    _gameEnded.Invoke();
}

void VideoGameController::RemoveVideoHandlers() {
    _videoScreen->Finished.Remove(Engine::Delegate<void()>::Bind<&Self::VideoFinished>(this));
    // Ended or dropped before the video was ready: Ready must not start a game that is over.
    _videoScreen->Ready.Remove(Engine::Delegate<void()>::Bind<&Self::VideoReady>(this));
}

}  // namespace Scripts::Game::Controllers
