#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/video/IPlaybackClock.h"
#include "engine/video/IVideoFrameSource.h"
#include "engine/video/VideoClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class VideoDecoder;
class VideoSoundTrack;

enum class VideoSource {
    Clip,
    Url
};

// Plays a video: a packed clip or an http(s) address. Decoding runs on a worker thread (in
// the player's own waits when VideoSettings::waitForDecoder plays a file);
// the frames are shown in the player's Update at their presentation time by the player's
// clock (scaled game time unless another clock is set). Every event is raised on the main
// thread at the end of the player's Update, after its state has changed, so a handler
// may call any operation.
//
// A source with a sound track plays it through the engine's mixer (unless the mixer is
// silent), and the heard sound becomes the player's clock, so that the pictures follow it.
//
// Template fields: "source" ("Clip" or "Url"), "url", "clip" ({ "resource": path }),
// "looping", "playOnAwake", "volume" (of the sound track, 0 to 1).
class VideoPlayer : public Component, public IVideoFrameSource {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    VideoSource Source() const { return _source; }
    void SetSource(VideoSource source);
    const std::string& Url() const { return _url; }
    void SetUrl(std::string url);
    const std::shared_ptr<VideoClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<VideoClip> clip);
    // Changing the source, the address or the clip closes what was open; setting the
    // value it already has keeps the open source (unless it failed).

    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Whether the open source's sound track is playing through the mixer.
    bool HasSound() const { return _sound != nullptr; }

    // Opens the source in the background; the frame loop never waits for it (unless
    // VideoSettings::waitForDecoder). Prepared follows once the stream is known.
    void Prepare();
    bool IsPrepared() const { return _info.has_value(); }

    // Plays from where it is (preparing first if needed; from the start after the end).
    void Play();
    // Holds the shown frame.
    void Pause();
    // Pauses and rewinds: no frame is shown (Frame() is -1) until the first one is shown
    // again. The source stays open.
    void Stop();
    bool IsPlaying() const { return _playing; }

    // The shown frame's number from 0; -1 while none is shown.
    long long Frame() const;
    // Known from a clip at once, from an address once prepared; 0 before.
    std::uint64_t FrameCount() const;
    double FrameRate() const;  // frames a second
    double Length() const;     // seconds
    int Width() const;         // pixels
    int Height() const;        // pixels
    // Presentation time of the shown frame, seconds; 0 while none is shown.
    double Time() const;

    // Since the player was made: frames decoded but never shown because a later one was
    // already due, and updates in which the next frame was due but not decoded yet (the
    // clock waited for it). Both stay 0 when decoding keeps up.
    long long DroppedFrames() const { return _droppedFrames; }
    long long LateFrames() const { return _lateFrames; }

    std::shared_ptr<const VideoFrame> ShownFrame() const override { return _shown; }

    // Replaces the time base (an audio track's clock, say). Playback continues from the
    // shown frame's time on the new clock.
    void SetClock(std::unique_ptr<IPlaybackClock> clock);

    Event<VideoPlayer*> Prepared;
    // The end of the clip was reached: once per end; with looping, at each loop point.
    Event<VideoPlayer*> ClipEnded;
    // The source cannot be opened, read or decoded. The player has closed it; Play or
    // Prepare tries again.
    Event<VideoPlayer*, std::string> ErrorOccurred;

    void Load(const TemplateFields& fields) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Close();
    void Fail(std::string message);
    void Poll();
    void Advance();
    void RaisePending();
    void StartSound();
    void UpdateSound();
    // The prepared stream's, else the clip's; null while neither is known.
    const VideoStreamInfo* KnownInfo() const;

    VideoSource _source = VideoSource::Clip;
    std::string _url;
    std::shared_ptr<VideoClip> _clip;
    bool _looping = false;
    bool _playOnAwake = false;

    std::unique_ptr<VideoDecoder> _decoder;
    std::optional<VideoStreamInfo> _info;  // set once prepared
    bool _failed = false;
    bool _playing = false;
    bool _ended = false;         // reached the end without looping
    bool _awaitingFirst = true;  // the next frame shown starts a pass: shown at once, the clock follows it
    bool _stalled = false;       // a wait for the decoder ran out: no more waits until it delivers
    std::shared_ptr<const VideoFrame> _shown;
    std::unique_ptr<IPlaybackClock> _clock;
    std::unique_ptr<VideoSoundTrack> _sound;    // while the open source's sound plays
    std::unique_ptr<IPlaybackClock> _ownClock;  // the clock set aside while the sound leads
    float _volume = 1;

    long long _droppedFrames = 0;
    long long _lateFrames = 0;

    bool _raisePrepared = false;
    int _raiseEnded = 0;
    std::optional<std::string> _raiseError;
};

}  // namespace Engine
