#include "game/Scripts/Game/Controllers/InfinityVideoGameController.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "engine/video/VideoPlayer.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Infrastructure/Services/Ads/IAdsService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Game::Controllers {

using Infrastructure::Services::DiContainer;
using Infrastructure::Services::Ads::IAdsService;
using Self = InfinityVideoGameController;

InfinityVideoGameController::InfinityVideoGameController(std::shared_ptr<Videos::VideoData> videoData)
    : _videoScreen(UI::System::UISystem::Get<UI::Screens::VideoScreen>()),
      _closeableUI(DiContainer::Get<UI::System::ICloseableUIService>()),
      _adsService(DiContainer::Get<IAdsService>()),
      _videoData(std::move(videoData)) {
    _videoScreenAlive = _videoScreen->Weak<UI::Screens::VideoScreen>();
}

InfinityVideoGameController::~InfinityVideoGameController() {
    _endGameCancellation.Cancel();
    // A controller dropped mid-game leaves the screen's events clean, if the screen is still there.
    if (auto* screen = _videoScreenAlive.Get()) {
        screen->Finished.Remove(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoFinished>(this));
        screen->Ready.Remove(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoReady>(this));
    }
}

void InfinityVideoGameController::StartGame() {
    _videoScreen->Finished.Add(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoFinished>(this));
    OpenVideo();
}

void InfinityVideoGameController::OpenVideo() {
    _videoScreen->Open(_videoData);
    // Only after Open has returned: the screen raises Ready on a later frame.
    _videoScreen->Ready.Add(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoReady>(this));
}

void InfinityVideoGameController::VideoScreen_OnVideoReady() {
    _videoScreen->Ready.Remove(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoReady>(this));
    _videoScreen->VideoPlayer().Play();
    AsyncInterstitialLoop(shared_from_this(), _endGameCancellation.Token()).Forget();
    _gameStarted.Invoke();
}

Engine::Task<> InfinityVideoGameController::AsyncInterstitialLoop(std::shared_ptr<InfinityVideoGameController> self,
                                                                  Engine::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            Engine::Task<> interval = Engine::Tasks::Delay(Config::Settings::InterstitialInterval, token);
            co_await interval;
            Engine::Log::Info("SHOW INTER");
            Engine::Task<> show = self->_adsService->AsyncShowInterstitial(
                Quenby::ToolKit::ProjectSettings::I().GetInterstitialKey(AdsKeys::Interstitial), token);
            co_await show;
        }
    } catch (const Engine::OperationCanceledError&) {
        // the game ended: the loop stops quietly
    }
}

void InfinityVideoGameController::VideoScreen_OnVideoFinished() { EndGame(); }

void InfinityVideoGameController::EndGame() {
    _videoScreen->Finished.Remove(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoFinished>(this));
    _videoScreen->VideoPlayer().Stop();
    _endGameCancellation.Cancel();
    _closeableUI->CloseAll();
    _gameEnded.Invoke();  // last: the level state starts the next game from inside this call
}

}  // namespace Scripts::Game::Controllers
