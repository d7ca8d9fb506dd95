#pragma once
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Task.h"
#include "game/Scripts/Game/Controllers/IGameController.h"
#include "game/Scripts/Game/Videos/VideoData.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Ads {
class IAdsService;
}
namespace Scripts::Infrastructure::Services::ApplicationCycle {
class IApplicationCycleService;
}
namespace Scripts::UI::System {
class ICloseableUIService;
}
namespace Scripts::UI::Popups {
class SettingsPopup;
}
namespace Scripts::UI::Screens {
class GameScreen;
class StartScreen;
class VideoScreen;
}  // namespace Scripts::UI::Screens

namespace Scripts::Game::Controllers {

// One game of the start-screen mode: a start screen with the app's name, play and
// settings; play asks for a rewarded ad and then, whatever its outcome, plays the level's
// video with a back button, offering an interstitial every InterstitialInterval seconds.
// The game ends when the video does or the player goes back.
class InfinityGameController : public IGameController {
public:
    // The ids of the ad placement keys this mode uses.
    struct AdsKeys {
        static constexpr int Rewarded = 0;
        static constexpr int Interstitial = 0;
    };

    // Fails when a window or a service is missing.
    explicit InfinityGameController(std::shared_ptr<Videos::VideoData> videoData);
    ~InfinityGameController() override;

    Engine::Event<>& GameStarted() override { return _gameStarted; }
    Engine::Event<>& GameEnded() override { return _gameEnded; }
    void StartGame() override;
    void EndGame() override;

private:
    void OnPlayButtonClicked();
    void OnSettingsButtonClicked();
    void VideoScreen_OnVideoReady();
    void VideoScreen_OnVideoFinished();
    void GameScreen_OnBackButtonClicked();
    void RemoveHandlers();
    // The rewarded request of a play click, then the video. Touches `self` only while the
    // game is not over (EndGame and the destructor cancel `token`).
    static Engine::Task<> AsyncPlay(InfinityGameController* self, Engine::CancellationToken token);

    UI::Screens::StartScreen* _startScreen;  // windows: live as long as the scene
    UI::Screens::GameScreen* _gameScreen;
    UI::Popups::SettingsPopup* _settingsPopup;
    // Its handle also tells whether the windows, which go with the scene, are still there:
    // the state may keep this controller past the scene.
    Engine::WeakRef<UI::Screens::VideoScreen> _videoScreen;
    Scripts::Infrastructure::Services::ServiceHandle<UI::System::ICloseableUIService> _closeableUI;
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Ads::IAdsService> _adsService;
    Scripts::Infrastructure::Services::ServiceHandle<
        Infrastructure::Services::ApplicationCycle::IApplicationCycleService>
        _applicationCycle;
    Engine::CancellationTokenSource _endGameCancellation;
    std::shared_ptr<Videos::VideoData> _videoData;
    bool _playRequested = false;  // a rewarded request is pending or the video is opening
    Engine::Event<> _gameStarted;
    Engine::Event<> _gameEnded;
};

}  // namespace Scripts::Game::Controllers
