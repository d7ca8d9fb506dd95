#pragma once
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/Scripts/Game/Videos/VideoData.h"
#include "game/Scripts/UI/Screens/IVideoProgress.h"
#include "game/Scripts/UI/WindowBase/PayloadedScreen.h"

#include <memory>
#include <string>

namespace Engine {
class VideoPlayer;
}

namespace Scripts::UI::Screens {

class LoadingScreen;
class LostConnectionScreen;

// Plays a level's video full screen. Opening shows the loading screen until the first
// frame is shown, leaves the video paused on it and raises Ready; the game controller
// then drives the player. Playback errors close and reopen the screen after 1 s; an
// online video without network hands over to the lost-connection screen.
class VideoScreen : public WindowBase::PayloadedScreen<std::shared_ptr<Game::Videos::VideoData>>,
                    public IVideoProgress {
public:
    Engine::VideoPlayer& VideoPlayer() const { return *_videoPlayer; }

    float Progress() const override { return _progress; }
    Engine::Event<float>& ProgressChanged() override { return _progressChanged; }

    // The first frame is shown and the video is paused on it.
    Engine::Event<> Ready;
    // The player reached the end of the clip (with looping, each loop point).
    Engine::Event<> Finished;

protected:
    void OnSetupInternal() override;
    void OnOpen(std::shared_ptr<Game::Videos::VideoData> videoData) override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartVideo();
    void Finish(Engine::VideoPlayer* player);
    void OnError(Engine::VideoPlayer* player, std::string message);
    void OpenNew();
    bool IsOnline() const;

    Engine::VideoPlayer* _videoPlayer = nullptr;  // on this screen's object
    LoadingScreen* _loadingScreen = nullptr;
    LostConnectionScreen* _lostConnectionScreen = nullptr;
    std::shared_ptr<Game::Videos::VideoData> _videoData;
    float _progress = 0;
    Engine::Event<float> _progressChanged;
};

}  // namespace Scripts::UI::Screens
