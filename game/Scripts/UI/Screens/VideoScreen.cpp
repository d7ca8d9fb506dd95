/*
 * Takes a video from opening to its first frame, hands the player to the game, and recovers from
 * errors and a lost network. OnOpen picks the source by the data's class, and StartVideo plays
 * until a frame exists, pauses on it and raises Ready. _handedOver decides whether Play and Pause
 * reach the player, while _gamePlaying remembers what the game wants in the meantime. Both
 * recovery paths end in OpenNew, which opens the same data again.
 */
#include "game/Scripts/UI/Screens/VideoScreen.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Extensions/VideoPlayerExtensions.h"
#include "game/Scripts/Game/Videos/OfflineVideoData.h"
#include "game/Scripts/Game/Videos/OnlineVideoData.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ComponentExtensions.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

#include <utility>

namespace Scripts::UI::Screens {

namespace ComponentExtensions = Infrastructure::Services::CoroutineRunner::ComponentExtensions;
using Game::Videos::OfflineVideoData;
using Game::Videos::OnlineVideoData;

void VideoScreen::OnSetupInternal() {
    _videoPlayer = Object().GetComponent<Engine::VideoPlayer>();
    if (!_videoPlayer) throw Engine::NullReferenceError(Object().Name() + " has no video player");
    // Kept for the screen's whole life.
    _videoPlayer->ClipEnded.Add(Engine::Delegate<void(Engine::VideoPlayer*)>::Bind<&VideoScreen::Finish>(this));
    _videoPlayer->ErrorOccurred.Add(
        Engine::Delegate<void(Engine::VideoPlayer*, std::string)>::Bind<&VideoScreen::OnError>(this));
}

// The player is null if setup never ran or found none. Each delegate is rebuilt from the same
// method and object as in OnSetupInternal, to match the one added there.
void VideoScreen::OnDestroy() {
    if (!_videoPlayer) return;
    _videoPlayer->ClipEnded.Remove(Engine::Delegate<void(Engine::VideoPlayer*)>::Bind<&VideoScreen::Finish>(this));
    _videoPlayer->ErrorOccurred.Remove(
        Engine::Delegate<void(Engine::VideoPlayer*, std::string)>::Bind<&VideoScreen::OnError>(this));
}

void VideoScreen::OnOpen(std::shared_ptr<Game::Videos::VideoData> videoData) {
    // A reopening (error retry, lost-connection retry) keeps the game's wish; a new opening
    // starts paused for its controller.
    if (!std::exchange(_reopening, false)) _gamePlaying = false;
    // From here until the first frame is shown, Play and Pause only record the wish.
    _handedOver = false;
    // From the first frame, also when the source is the one still open.
    _videoPlayer->Stop();
    _loadingScreen = System::UISystem::Get<LoadingScreen>();
    _loadingScreen->Open();
    // Used only when the network drops, but fetched now, so a missing window fails at the opening
    // rather than at that moment.
    _lostConnectionScreen = System::UISystem::Get<LostConnectionScreen>();
    _videoData = std::move(videoData);
    _progress = 0;

    auto* online = dynamic_cast<OnlineVideoData*>(_videoData.get());
    _online = online != nullptr;
    if (online) {
        _videoPlayer->SetSource(Engine::VideoSource::Url);
        _videoPlayer->SetUrl(online->Url());
        _videoPlayer->Prepare();
        Engine::Log::Info("started");
        // Preparation finishes later, so playback starts once the player reports it is prepared.
        // The offline clip goes straight to StartVideo.
        ComponentExtensions::RunWhen(
            *this, [this] { return _videoPlayer->IsPrepared(); }, [this] { StartVideo(); });
    } else if (auto* offline = dynamic_cast<OfflineVideoData*>(_videoData.get())) {
        _videoPlayer->SetSource(Engine::VideoSource::Clip);
        _videoPlayer->SetClip(offline->VideoClip());
        StartVideo();
    } else {
        throw Engine::InvalidOperationError(
            "the video screen was opened with video data that is neither online nor offline");
    }
}

// The player has to run to produce a first frame; Frame() is -1 until there is one.
void VideoScreen::StartVideo() {
    _videoPlayer->Play();
    ComponentExtensions::RunWhen(
        *this, [this] { return _videoPlayer->Frame() != -1; },
        [this] {
            _videoPlayer->Pause();
            _loadingScreen->Close();
            Engine::Log::Info("ready");
            // Set before Ready is raised, so that a listener calling Play or Pause in response
            // reaches the player.
            _handedOver = true;
            Ready.Invoke();
            // Carries out a Play made while loading or kept across a retry. If a Ready listener
            // has already started the player, it is not started twice.
            if (_gamePlaying && !_videoPlayer->IsPlaying()) _videoPlayer->Play();
        });
}

void VideoScreen::Play() {
    _gamePlaying = true;
    if (_handedOver) _videoPlayer->Play();
}

void VideoScreen::Pause() {
    _gamePlaying = false;
    if (_handedOver) _videoPlayer->Pause();
}

// Unlike Pause, this reaches the player even before the handover.
void VideoScreen::Stop() {
    _gamePlaying = false;
    _videoPlayer->Stop();
}

void VideoScreen::OnClose() { _handedOver = false; }

void VideoScreen::Update() {
    // Checked on every update for online data, so a drop while the video is still loading also
    // counts. The retry handed over reopens the current data.
    if (_online && !Engine::Reachability::IsReachable()) {
        Engine::Log::Info("lost connection");
        Close();
        _lostConnectionScreen->Open([this] { OpenNew(); });
        return;
    }
    // Without a frame, _progress stays at its last value, which is 0 after an opening, and
    // listeners hear nothing.
    if (_videoPlayer->Frame() != -1) {
        _progress = Extensions::VideoPlayerExtensions::GetProgress(*_videoPlayer);
        _progressChanged.Invoke(_progress);
    }
}

void VideoScreen::Finish(Engine::VideoPlayer*) {
    Engine::Log::Info("finish");
    Finished.Invoke();
}

void VideoScreen::OnError(Engine::VideoPlayer*, std::string message) {
    Engine::Log::Error("error " + message);
    // The player has closed the source: until the reopening is ready, a Play would open it
    // again behind the screen's back.
    _handedOver = false;
    // Hosted here: closing the screen before the second is up cancels the reopening.
    ComponentExtensions::RunWithDelay(*this, 1.0f, [this] {
        Close();
        OpenNew();
    });
}

// OnOpen resets the flag as it reads it, so just this opening keeps _gamePlaying; the next one
// from outside starts with it false.
void VideoScreen::OpenNew() {
    _reopening = true;
    Open(_videoData);
}

}  // namespace Scripts::UI::Screens
