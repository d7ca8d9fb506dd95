#include "game/Scripts/Game/Controllers/InfinityGameController.h"

#include "engine/core/Errors.h"

#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Scripts/Game/Controllers/AsyncInterstitialLoop.h"
#include "game/Scripts/Infrastructure/Services/Ads/IAdsService.h"
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/IApplicationCycleService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Screens/GameScreen.h"
#include "game/Scripts/UI/Screens/StartScreen.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

#include <string>

namespace Scripts::Game::Controllers {

using Infrastructure::Services::DiContainer;
using Quenby::ToolKit::ProjectSettings;
using UI::System::UISystem;
using Self = InfinityGameController;

namespace {
template <auto Handler>
Engine::Delegate<void()> Bound(Self* self) {
    return Engine::Delegate<void()>::Bind<Handler>(self);
}
}  // namespace

InfinityGameController::InfinityGameController(std::shared_ptr<Videos::VideoData> videoData)
    : _startScreen(UISystem::Get<UI::Screens::StartScreen>()),
      _gameScreen(UISystem::Get<UI::Screens::GameScreen>()),
      _settingsPopup(UISystem::Get<UI::Popups::SettingsPopup>()),
      _videoScreen(UISystem::Get<UI::Screens::VideoScreen>()->Weak<UI::Screens::VideoScreen>()),
      _closeableUI(DiContainer::Get<UI::System::ICloseableUIService>()),
      _adsService(DiContainer::Get<Infrastructure::Services::Ads::IAdsService>()),
      _applicationCycle(DiContainer::Get<Infrastructure::Services::ApplicationCycle::IApplicationCycleService>()),
      _videoData(std::move(videoData)) {}

InfinityGameController::~InfinityGameController() {
    _endGameCancellation.Cancel();
    // A controller dropped mid-game leaves the windows' events clean, if they are still there.
    if (_videoScreen.Alive()) RemoveHandlers();
}

void InfinityGameController::StartGame() {
    _startScreen->SetupGameName(ProjectSettings::I().AppName);
    _startScreen->Open();
    _videoScreen->Finished.Add(Bound<&Self::VideoScreen_OnVideoFinished>(this));
    _startScreen->PlayButtonClicked.Add(Bound<&Self::OnPlayButtonClicked>(this));
    _startScreen->SettingsButtonClicked.Add(Bound<&Self::OnSettingsButtonClicked>(this));
    _gameScreen->BackButtonClicked.Add(Bound<&Self::GameScreen_OnBackButtonClicked>(this));
}

void InfinityGameController::OnSettingsButtonClicked() { _settingsPopup->Open(); }

void InfinityGameController::OnPlayButtonClicked() {
    // A second click while the first is still being served would open the video twice and
    // start two interstitial loops.
    if (_playRequested) return;
    _playRequested = true;
    AsyncPlay(this, _endGameCancellation.Token()).Forget();
}

Engine::Task<> InfinityGameController::AsyncPlay(InfinityGameController* self, Engine::CancellationToken token) {
    try {
        Engine::Task<bool> rewarded =
            self->_adsService->AsyncShowRewarded(ProjectSettings::I().GetRewardedKey(AdsKeys::Rewarded), token);
        co_await rewarded;  // earned or not, the video follows
    } catch (const Engine::OperationCanceledError& e) {
        if (!token.IsCancellationRequested()) self->_playRequested = false;
        // The runtime ends a cancelled task quietly; this one's cancellation is a failure it logs.
        throw Engine::InvalidOperationError(std::string("rewarded ad request: ") + e.what());
    } catch (...) {
        // The start screen stays up and play still works; the failure is logged as the task's.
        if (!token.IsCancellationRequested()) self->_playRequested = false;
        throw;
    }
    if (token.IsCancellationRequested()) co_return;
    self->_startScreen->Close();
    self->_videoScreen->Open(self->_videoData);
    // Only after Open has returned: the screen raises Ready on a later frame.
    self->_videoScreen->Ready.Add(Bound<&Self::VideoScreen_OnVideoReady>(self));
}

void InfinityGameController::VideoScreen_OnVideoReady() {
    _videoScreen->Ready.Remove(Bound<&Self::VideoScreen_OnVideoReady>(this));
    _videoScreen->Play();
    _gameScreen->Open();
    // The device's back key does what the back button over the video does.
    _applicationCycle->BackButtonClicked().Add(Bound<&Self::GameScreen_OnBackButtonClicked>(this));
    AsyncInterstitialLoop(_adsService, AdsKeys::Interstitial, false, _endGameCancellation.Token()).Forget();
    _gameStarted.Invoke();
}

void InfinityGameController::VideoScreen_OnVideoFinished() { EndGame(); }

void InfinityGameController::GameScreen_OnBackButtonClicked() { EndGame(); }

void InfinityGameController::EndGame() {
    RemoveHandlers();
    _videoScreen->Stop();
    _endGameCancellation.Cancel();
    _closeableUI->CloseAll();
    _gameEnded.Invoke();  // last: the level state starts the next game from inside this call
}

void InfinityGameController::RemoveHandlers() {
    _videoScreen->Finished.Remove(Bound<&Self::VideoScreen_OnVideoFinished>(this));
    _startScreen->PlayButtonClicked.Remove(Bound<&Self::OnPlayButtonClicked>(this));
    _startScreen->SettingsButtonClicked.Remove(Bound<&Self::OnSettingsButtonClicked>(this));
    _gameScreen->BackButtonClicked.Remove(Bound<&Self::GameScreen_OnBackButtonClicked>(this));
    // Ended while the video was still opening, or by the back key.
    _videoScreen->Ready.Remove(Bound<&Self::VideoScreen_OnVideoReady>(this));
    _applicationCycle->BackButtonClicked().Remove(Bound<&Self::GameScreen_OnBackButtonClicked>(this));
}

}  // namespace Scripts::Game::Controllers
