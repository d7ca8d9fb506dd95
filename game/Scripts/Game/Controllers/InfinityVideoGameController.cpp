/*
 * Takes one video from opening to end: StartGame listens for the screen's Finished and opens the
 * clip, Ready starts playback and the ad loop and announces the start, and Finished leads to
 * EndGame. The ad loop runs on the token of this object's cancellation source, which both EndGame
 * and the destructor cancel.
 */
#include "game/Scripts/Game/Controllers/InfinityVideoGameController.h"

#include "game/Scripts/Game/Controllers/AsyncInterstitialLoop.h"
#include "game/Scripts/Infrastructure/Services/Ads/IAdsService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Game::Controllers {

using Infrastructure::Services::DiContainer;
using Infrastructure::Services::Ads::IAdsService;
using Self = InfinityVideoGameController;

InfinityVideoGameController::InfinityVideoGameController(std::shared_ptr<Videos::VideoData> videoData)
    : _videoScreen(UI::System::UISystem::Get<UI::Screens::VideoScreen>()->Weak<UI::Screens::VideoScreen>()),
      _closeableUI(DiContainer::Get<UI::System::ICloseableUIService>()),
      _adsService(DiContainer::Get<IAdsService>()),
      _videoData(std::move(videoData)) {}

InfinityVideoGameController::~InfinityVideoGameController() {
    // Comes before the screen check because the ad loop must be told to stop even when the scene
    // has already gone.
    _endGameCancellation.Cancel();
    // A controller dropped mid-game leaves the screen's events clean, if the screen is still there.
    if (auto* screen = _videoScreen.Get()) {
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
    // Detached first, so one opening starts playback and the ad loop once.
    _videoScreen->Ready.Remove(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoReady>(this));
    _videoScreen->Play();
    // Nothing awaits the loop, so the token is this controller's only hold on it.
    AsyncInterstitialLoop(_adsService, AdsKeys::Interstitial, true, _endGameCancellation.Token()).Forget();
    _gameStarted.Invoke();
}

void InfinityVideoGameController::VideoScreen_OnVideoFinished() { EndGame(); }

void InfinityVideoGameController::EndGame() {
    // Detached before Stop, so that nothing Stop does can lead back into EndGame through this
    // event.
    _videoScreen->Finished.Remove(Engine::Delegate<void()>::Bind<&Self::VideoScreen_OnVideoFinished>(this));
    _videoScreen->Stop();
    _endGameCancellation.Cancel();
    // Must precede the event below: windows opened by a next game started there would otherwise be
    // closed too.
    _closeableUI->CloseAll();
    _gameEnded.Invoke();  // last: the level state starts the next game from inside this call
}

}  // namespace Scripts::Game::Controllers
