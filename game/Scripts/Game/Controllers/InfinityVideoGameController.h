#pragma once
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Scripts/Game/Controllers/IGameController.h"
#include "game/Scripts/Game/Videos/VideoData.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Ads {
class IAdsService;
}
namespace Scripts::UI::System {
class ICloseableUIService;
}
namespace Scripts::UI::Screens {
class VideoScreen;
}

namespace Scripts::Game::Controllers {

// One game of the endless video mode: plays the level's video full screen, offers an
// interstitial every InterstitialInterval seconds of play, and ends when the video does.
class InfinityVideoGameController : public IGameController {
public:
    // The ids of the ad placement keys this mode uses.
    struct AdsKeys {
        static constexpr int Interstitial = 0;
        static constexpr int Rewarded = 0;
    };

    // Fails when the video screen or a service is missing.
    explicit InfinityVideoGameController(std::shared_ptr<Videos::VideoData> videoData);
    ~InfinityVideoGameController() override;

    Engine::Event<>& GameStarted() override { return _gameStarted; }
    Engine::Event<>& GameEnded() override { return _gameEnded; }
    void StartGame() override;
    void EndGame() override;

private:
    void OpenVideo();
    void VideoScreen_OnVideoReady();
    void VideoScreen_OnVideoFinished();

    // A window: lives as long as the scene, and the state may keep this controller past it.
    Engine::WeakRef<UI::Screens::VideoScreen> _videoScreen;
    Scripts::Infrastructure::Services::ServiceHandle<UI::System::ICloseableUIService> _closeableUI;
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Ads::IAdsService> _adsService;
    Engine::CancellationTokenSource _endGameCancellation;
    std::shared_ptr<Videos::VideoData> _videoData;
    Engine::Event<> _gameStarted;
    Engine::Event<> _gameEnded;
};

}  // namespace Scripts::Game::Controllers
