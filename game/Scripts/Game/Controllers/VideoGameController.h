#pragma once
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"
#include "game/Scripts/Game/Controllers/IGameController.h"
#include "game/Scripts/Game/Controllers/InputController.h"
#include "game/Scripts/Game/Controllers/WinController.h"
#include "game/Scripts/Game/Videos/VideoData.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Analytics {
class IAnalyticsService;
}
namespace Scripts::UI::System {
class ICloseableUIService;
}
namespace Scripts::UI::Screens {
class InputScreen;
class LevelScreen;
class VideoScreen;
}  // namespace Scripts::UI::Screens

namespace Scripts::Game::Controllers {

// One game of the hold-to-play mode: the level's video waits on its first frame and plays
// only while the player holds the screen; reaching its end wins the level. The level
// state's buttons (restart, next, retry) end the game.
class VideoGameController : public IGameController {
public:
    // `level` is the number shown and reported (as stored, not wrapped). Fails when a
    // screen or a service is missing.
    VideoGameController(int level, std::shared_ptr<Videos::VideoData> videoData);
    ~VideoGameController() override;

    Engine::Event<>& GameStarted() override { return _gameStarted; }
    Engine::Event<>& GameEnded() override { return _gameEnded; }
    void StartGame() override;
    void EndGame() override;

private:
    void VideoReady();
    void VideoFinished();
    void RemoveVideoHandlers();

    int _level;
    std::shared_ptr<Videos::VideoData> _videoData;
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Analytics::IAnalyticsService> _analytics;
    Scripts::Infrastructure::Services::ServiceHandle<UI::System::ICloseableUIService> _closeableUI;
    UI::Screens::LevelScreen* _levelScreen;  // windows: live as long as the scene
    UI::Screens::InputScreen* _inputScreen;
    UI::Screens::VideoScreen* _videoScreen;
    Engine::WeakRef<UI::Screens::VideoScreen> _windowsAlive;  // the state may keep this controller past the scene
    WinController _winController;
    InputController _inputController;
    Engine::Event<> _gameStarted;
    Engine::Event<> _gameEnded;
};

}  // namespace Scripts::Game::Controllers
