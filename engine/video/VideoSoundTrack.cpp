#include "engine/video/VideoSoundTrack.h"

#include "engine/video/SoundTrackClock.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {
namespace {

// Queued ahead of what is heard: enough for a device period and a late frame or two.
constexpr double AheadSeconds = 0.25;
// A stepped frame renders its own length of sound (1/60 s), which must be queued.
constexpr double SteppedNeedSeconds = 0.05;

}  // namespace

std::unique_ptr<IPlaybackClock> VideoSoundTrack::MakeClock() const {
    return std::make_unique<SoundTrackClock>(_stream);
}

void VideoSoundTrack::Update(VideoDecoder& decoder, bool playing, float deltaTime, float timeScale, const Wait& wait) {
    const auto take = [&decoder](std::int16_t* out, std::int64_t frames) { return decoder.TakeSound(out, frames); };
    double queued = _stream.Fill(take, AheadSeconds);
    if (wait.enabled && playing) {
        while (queued < SteppedNeedSeconds) {
            const auto missing = static_cast<std::int64_t>((SteppedNeedSeconds - queued) * _stream.SampleRate()) + 1;
            if (!decoder.WaitForSound(missing, wait.limit, wait.stop)) break;
            const double before = queued;
            queued = _stream.Fill(take, AheadSeconds);
            if (queued <= before) break;  // the sound has ended
        }
    }
    if (playing && deltaTime > 0) {
        _stream.SetPitch(timeScale);
        _stream.Play();
    } else {
        _stream.Pause();
    }
}

}  // namespace Engine
