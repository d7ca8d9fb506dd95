#include "engine/video/VideoPlayer.h"

#include "engine/core/Errors.h"
#include "engine/net/WebUrl.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"
#include "engine/video/LibraryLog.h"
#include "engine/video/DecoderWorkers.h"
#include "engine/audio/Mixer.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoSoundTrack.h"
#include "engine/video/VideoSettings.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Engine {
namespace {

// A frame is due when the clock has reached its time; float frame steps may land a hair
// short of a frame's exact time.
constexpr double Tolerance = 1e-4;  // seconds

// The settings of the engine the player's scene belongs to.
const VideoSettings& SettingsOf(const Component& player) {
    return VideoSettings::Of(player.Object().GetWorld().Owner());
}

std::chrono::duration<double> WaitLimit(const VideoSettings& settings) {
    return std::chrono::duration<double>(settings.waitLimitSeconds);
}

}  // namespace

// There is a clock from construction on, and SetClock refuses null, so Stop and Advance use _clock
// without a test.
VideoPlayer::VideoPlayer() : _clock(std::make_unique<GameTimeClock>()) {}

VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::SetSource(VideoSource source) {
    if (source == _source) return;
    Close();
    _source = source;
}

void VideoPlayer::SetUrl(std::string url) {
    if (url == _url && !_failed) return;
    // While the other kind of source is selected, the address is only stored and what is open
    // plays on.
    if (_source == VideoSource::Url) Close();
    _url = std::move(url);
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    if (clip == _clip && !_failed) return;
    if (_source == VideoSource::Clip) Close();
    _clip = std::move(clip);
}

void VideoPlayer::SetLooping(bool looping) {
    _looping = looping;
    if (_decoder) _decoder->SetLooping(looping);
}

void VideoPlayer::SetClock(std::unique_ptr<IPlaybackClock> clock) {
    if (!clock) throw NullReferenceError("video player clock is null");
    // The new clock takes over the old one's position before the old one is destroyed, so playback
    // does not jump.
    clock->Seek(_clock->Position());
    _clock = std::move(clock);
}

void VideoPlayer::Prepare() {
    if (_decoder) return;
    if (_failed) Close();
    VideoDecoder::Source source;
    if (_source == VideoSource::Clip) {
        if (!_clip) return Fail("no video clip to play");
        source = {_clip->File().string(), true};
    } else {
        WebUrl::Checked checked = WebUrl::Check(_url);
        if (!checked.url) return Fail("cannot play " + WebUrl::Printable(_url) + ": " + checked.reason);
        source = {*checked.url, false};
    }
    const VideoSettings& settings = SettingsOf(*this);
    VideoDecoder::Options options{
        .threads = settings.DecoderThreadsWanted(),
        .busyShare = settings.decoderBusyShare,
        .queuedFrames = settings.queuedFrames,
        .readTimeoutSeconds = settings.readTimeoutSeconds,
        .openTimeoutSeconds = settings.openTimeoutSeconds,
        .looping = _looping,
        .soundRate = Mixer::Of(Object().GetWorld().Owner()).IsSilent() ? 0 : Mixer::LoopbackRate,
        // A stepped run waits for every frame: decoding in those waits spares a hand-over
        // between threads per frame. A stream stays on a worker, where a slow server
        // cannot hold up the frame loop.
        .onCallerThread = settings.waitForDecoder && source.isFile};
    DecoderWorkers::JoinAtEnd(Object().GetWorld().Owner());
    _decoder = std::make_unique<VideoDecoder>(std::move(source), options);
}

void VideoPlayer::Play() {
    if (!_decoder) Prepare();
    // Prepare can fail at once, for want of a clip or on a refused address, and then there is no
    // decoder to use below.
    if (_failed) return;
    if (_ended) {
        _decoder->Rewind();
        if (_sound) _sound->Stop();
        // The clock is not set here: Advance seeks it to the first frame's time when that frame
        // arrives.
        _awaitingFirst = true;
        _ended = false;
        _shown.reset();
    }
    _playing = true;
}

void VideoPlayer::Pause() {
    _playing = false;
    if (_sound) _sound->Pause();  // at once: the mixer renders before the next Update
}

void VideoPlayer::SetVolume(float volume) {
    // Clamps to 0..1: -0.5 gives 0 and 1.7 gives 1. NaN fails the comparison and gives 0 too.
    _volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    if (_sound) _sound->SetVolume(_volume);
}

void VideoPlayer::Stop() {
    _playing = false;
    _ended = false;
    // Rewinds only if a frame of this pass was taken. After a fresh open or an earlier Stop both
    // tests fail, as the decoder already stands at the start. The test must come before the two
    // fields are reset below.
    if (_decoder && (_shown || !_awaitingFirst)) _decoder->Rewind();
    if (_sound) _sound->Stop();
    _shown.reset();
    _awaitingFirst = true;
    _clock->Seek(0);
}

long long VideoPlayer::Frame() const { return _shown ? _shown->Index() : -1; }

const VideoStreamInfo* VideoPlayer::KnownInfo() const {
    if (_info) return &*_info;
    return _source == VideoSource::Clip && _clip ? &_clip->Info() : nullptr;
}

std::uint64_t VideoPlayer::FrameCount() const { return KnownInfo() ? KnownInfo()->frameCount : 0; }
double VideoPlayer::FrameRate() const { return KnownInfo() ? KnownInfo()->frameRate : 0; }
double VideoPlayer::Length() const { return KnownInfo() ? KnownInfo()->length : 0; }
int VideoPlayer::Width() const { return KnownInfo() ? KnownInfo()->width : 0; }
int VideoPlayer::Height() const { return KnownInfo() ? KnownInfo()->height : 0; }
double VideoPlayer::Time() const { return _shown ? _shown->Time() : 0; }

// The pending event fields are left alone, so events noted before the close still go out. If Poll
// finds the stream opened and failed in one call, Prepared is raised first and then ErrorOccurred.
void VideoPlayer::Close() {
    _decoder.reset();  // the worker is told to stop and ends by itself
    _info.reset();
    _failed = false;
    _playing = false;
    _ended = false;
    _awaitingFirst = true;
    _stalled = false;
    _shown.reset();
    if (_sound) {
        _clock = std::move(_ownClock);  // before the sound its clock reads goes
        _sound.reset();
    }
    if (_clock) _clock->Seek(0);
}

void VideoPlayer::Fail(std::string message) {
    Close();
    // Set after Close, which clears it.
    _failed = true;
    _raiseError = std::move(message);
}

void VideoPlayer::Load(const TemplateFields& fields) {
    const std::string source = fields.Get<std::string>("source", "Clip");
    if (source == "Url") _source = VideoSource::Url;
    else if (source == "Clip") _source = VideoSource::Clip;
    else fields.Fail("source", "expected \"Clip\" or \"Url\"");
    _url = fields.Get<std::string>("url", "");
    if (fields.Has("clip")) _clip = fields.Resource<VideoClip>("clip");
    _looping = fields.Get<bool>("looping", false);
    _playOnAwake = fields.Get<bool>("playOnAwake", false);
    SetVolume(fields.Get<float>("volume", 1.0f));
}

void VideoPlayer::Awake() {
    if (_playOnAwake) Play();
}

void VideoPlayer::OnDestroy() { Close(); }

void VideoPlayer::OnDisable() {
    // _playing stays as it is, so a later UpdateSound starts the sound again by itself.
    if (_sound) _sound->Pause();
}

void VideoPlayer::StartSound() {
    _sound = std::make_unique<VideoSoundTrack>(Mixer::Of(Object().GetWorld().Owner()), Mixer::LoopbackRate);
    _sound->SetVolume(_volume);
    // The present clock is kept for Close to put back, and the sound's clock starts from its
    // position.
    _ownClock = std::move(_clock);
    _clock = _sound->MakeClock();
    _clock->Seek(_ownClock->Position());
}

void VideoPlayer::UpdateSound() {
    if (!_sound || !_decoder) return;
    const VideoSettings& settings = SettingsOf(*this);
    const Clock& clock = Object().GetWorld().Owner().GetClock();
    // The sound is held until Advance has shown the first frame of the pass, so it does not run
    // ahead of the picture. Once a wait has run out, the sound does not wait either.
    _sound->Update(*_decoder, _playing && !_awaitingFirst, clock.DeltaTime(), clock.TimeScale(),
                   {settings.waitForDecoder && !_stalled, WaitLimit(settings), settings.stopWaiting});
}

void VideoPlayer::Update() {
    Media::LibraryLog::Drain();
    Poll();
    // Poll may just have closed the player through Fail, or filled _info, in which case playback
    // starts in this same Update.
    if (_decoder && _playing && _info) Advance();
    UpdateSound();
    RaisePending();
}

void VideoPlayer::Poll() {
    if (!_decoder) return;
    const VideoSettings& settings = SettingsOf(*this);
    // One wait that runs out sets _stalled, so a slow open costs a single wait of the limit; later
    // updates only look whether it is done.
    if (!_info && settings.waitForDecoder && !_stalled)
        _stalled = !_decoder->WaitForOpen(WaitLimit(settings), settings.stopWaiting);
    if (std::optional<VideoStreamInfo> info = _decoder->TakeOpened()) {
        _info = info;
        _raisePrepared = true;
        if (info->hasSound) StartSound();
        _stalled = false;
    }
    if (std::optional<std::string> error = _decoder->TakeError()) Fail(std::move(*error));
}

void VideoPlayer::Advance() {
    const VideoSettings& settings = SettingsOf(*this);
    // The next item from the decoder, waited for when the settings ask for it. Empty when
    // there is none yet, or when the decoder failed (then the player is closed).
    auto next = [&]() -> std::optional<VideoDecoder::Item> {
        // An item is a copy that stays in the decoder's queue until Pop, so one that is not due
        // yet is met again in the next Update.
        std::optional<VideoDecoder::Item> item = _decoder->Peek();
        if (!item && settings.waitForDecoder && !_stalled) {
            _stalled = !_decoder->WaitForItem(WaitLimit(settings), settings.stopWaiting);
            item = _decoder->Peek();
        }
        if (item) _stalled = false;
        if (!item)
            if (std::optional<std::string> error = _decoder->TakeError()) Fail(std::move(*error));
        return item;
    };

    if (_awaitingFirst) {
        // The clock starts with the first frame of a pass, which is shown at once.
        std::optional<VideoDecoder::Item> item = next();
        if (!item) return;
        _decoder->Pop();
        if (!item->frame) return;  // a pass without frames ends as an error from the decoder
        _shown = item->frame;
        _clock->Seek(_shown->Time());
        _awaitingFirst = false;
        return;
    }

    _clock->Advance(Object().GetWorld().Owner().GetClock().DeltaTime());
    // With an unknown frame rate this is 0, and the hold below falls on the last frame's own time.
    const double frameSeconds = _info->frameRate > 0 ? 1.0 / _info->frameRate : 0;
    std::shared_ptr<const VideoFrame> due;
    bool loopedThisFrame = false;
    // Takes all that is due and keeps the latest frame. With frames at 0.04, 0.08 and 0.12 and the
    // clock at 0.10, the first two are popped, 0.08 is shown, one counts as dropped, and 0.12
    // stays queued.
    for (;;) {
        std::optional<VideoDecoder::Item> item = next();
        if (!_decoder) return;  // failed
        const double position = _clock->Position();
        if (!item) {
            // Nothing decoded yet: hold the clock at the end of the last frame rather
            // than skip what is still coming.
            const double limit = (due ? due : _shown)->Time() + frameSeconds;
            // (A sound track that leads is never held: the pictures catch up with it.)
            if (position > limit && !_sound) {
                // At 25 frames a second, with the last frame at 1.00 and the clock at 1.10, the
                // clock goes back to 1.04.
                _clock->Seek(limit);
                ++_lateFrames;
            }
            break;
        }
        if (item->frame) {
            if (item->frame->Time() > position + Tolerance) break;
            _decoder->Pop();
            if (due) ++_droppedFrames;  // due and superseded before it was shown
            due = item->frame;
            continue;
        }
        // The end of a pass: one loop point per frame at most.
        if (loopedThisFrame || position + Tolerance < item->endTime) break;
        _decoder->Pop();
        ++_raiseEnded;
        if (item->rewound) {
            // Carries the overshoot into the next pass: an end at 10.00 reached at 10.03 continues
            // at 0.03. The tolerance can let the position be a hair short of the end, hence the
            // lower bound of 0.
            _clock->Seek(std::max(0.0, position - item->endTime));
            loopedThisFrame = true;
            continue;
        }
        if (_looping) {  // looping was switched on after the decoder passed the end
            _decoder->Rewind();
            _awaitingFirst = true;
        } else {
            // The last frame stays shown; the decoder is rewound only by a later Play or Stop.
            _playing = false;
            _ended = true;
        }
        break;
    }
    if (due) _shown = std::move(due);
}

void VideoPlayer::RaisePending() {
    // Each field is cleared before its handlers run, so what an ErrorOccurred handler causes, such
    // as a retry that fails at once, waits for the next Update instead of being lost or raised
    // recursively.
    if (std::exchange(_raisePrepared, false)) Prepared.Invoke(this);
    for (int ended = std::exchange(_raiseEnded, 0); ended > 0; --ended) ClipEnded.Invoke(this);
    if (std::optional<std::string> error = std::exchange(_raiseError, std::nullopt))
        ErrorOccurred.Invoke(this, std::move(*error));
}

}  // namespace Engine
