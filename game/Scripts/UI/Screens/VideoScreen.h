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
// then plays, pauses and stops it through the screen. Playback errors close and reopen
// the screen after 1 s; an online video without network hands over to the lost-connection
// screen. A reopened video starts again at its first frame, raises Ready again and plays
// on by itself only if the game's last call was Play, so that every game mode recovers
// the same way.
class VideoScreen : public WindowBase::PayloadedScreen<std::shared_ptr<Game::Videos::VideoData>>,
                    public IVideoProgress {
public:
    // For reading: the game's calls go through the screen, which must see each of them.
    const Engine::VideoPlayer& VideoPlayer() const { return *_videoPlayer; }

    // The game's wish, kept whenever it is made: while the screen is ready the player
    // follows at once; while it loads or reopens, the wish waits for Ready.
    void Play();
    void Pause();
    // Also rewinds, at once.
    void Stop();

    float Progress() const override { return _progress; }
    Engine::Event<float>& ProgressChanged() override { return _progressChanged; }

    // The first frame is shown and the video is paused on it.
    Engine::Event<> Ready;
    // The player reached the end of the clip (with looping, each loop point).
    Engine::Event<> Finished;

protected:
    void OnSetupInternal() override;
    void OnOpen(std::shared_ptr<Game::Videos::VideoData> videoData) override;
    void OnClose() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartVideo();
    void Finish(Engine::VideoPlayer* player);
    void OnError(Engine::VideoPlayer* player, std::string message);
    void OpenNew();

    Engine::VideoPlayer* _videoPlayer = nullptr;  // on this screen's object
    LoadingScreen* _loadingScreen = nullptr;
    LostConnectionScreen* _lostConnectionScreen = nullptr;
    std::shared_ptr<Game::Videos::VideoData> _videoData;
    bool _online = false;  // _videoData streams from an address, so the connection matters
    float _progress = 0;
    Engine::Event<float> _progressChanged;
    bool _handedOver = false;   // ready in this opening and no error since: the game drives the player
    bool _gamePlaying = false;  // the game's last call was Play (since its last Open)
    bool _reopening = false;    // the next opening is the screen's own retry
};

}  // namespace Scripts::UI::Screens
