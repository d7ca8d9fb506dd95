#pragma once
// Inside the video facility only: FFmpeg types.
#include "engine/core/FfmpegCompat.h"
#include "engine/video/DecoderThreads.h"
#include "engine/video/MediaInput.h"
#include "engine/video/SoundTrackDecoder.h"
#include "engine/video/VideoFrame.h"
#include "engine/video/VideoFramePool.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SwsContext;

namespace Engine::Media {

// The decoding of one open clip: demuxing, the picture's decoder (replaced by one with
// more threads at a key frame when the cost asks for it), conversion to 8-bit 4:2:0 and
// the sound track's packets handed to its decoder. One decoding pass over the clip after
// another; rewinding starts the next. One thread at a time.
class ClipDecoding {
public:
    enum class Step {
        Frame,
        End,
        Failed,
        Aborted
    };

    ClipDecoding(MediaInput& input, const std::atomic<bool>& abort, std::string address)
        : _input(input), _abort(abort), _address(std::move(address)) {}
    ~ClipDecoding();
    ClipDecoding(const ClipDecoding&) = delete;
    ClipDecoding& operator=(const ClipDecoding&) = delete;

    bool Open(const DecoderThreads& threads, std::string& error);
    // The sound track decoded along with the picture; its samples go to `sink`.
    void SetSound(std::unique_ptr<SoundTrackDecoder> sound, std::function<void(std::vector<std::int16_t>&)> sink);
    bool Rewind(std::string& error);

    // When the last frame of this pass stops showing, in seconds from the clip's start.
    double EndTime() const { return _lastTime < 0 ? 0 : _lastTime + _lastDuration; }
    // Threads decoding now.
    int Threads() const { return _threads.Count(); }

    // The next frame of the pass, or its end.
    Step Next(std::shared_ptr<const VideoFrame>& out, std::string& error);
    // The next picture to show is at `pictureTime`: where the sound track ends before it
    // (it stopped early, broke off or starts late), silence stands in, a little past it.
    void CoverSoundGap(double pictureTime);

private:
    bool OpenCodec(std::string& error);
    bool SwitchDecoder(std::string& error);
    void DeliverSound();
    void NoteDecodeError(int rc);
    Step AtEnd(std::string& error);
    std::shared_ptr<const VideoFrame> Wrap(std::string& error);
    bool Convert(AVFrame* target);

    MediaInput& _input;
    const std::atomic<bool>& _abort;
    std::string _address;
    AVCodecContext* _codec = nullptr;
    AVPacket* _packet = nullptr;
    AVPacket* _held = nullptr;  // the key frame the next decoder starts at, while switching
    AVFrame* _frame = nullptr;
    VideoFramePool _pool;
    DecoderThreads _threads{1, 0, 0, 1};
    int _switchTo = 0;        // more threads wanted from the next key frame on
    bool _switching = false;  // the old decoder drains before the new one starts
    SwsContext* _sws = nullptr;
    double _timeBase = 0;
    double _frameSeconds = 0;
    int64_t _startPts = AV_NOPTS_VALUE;
    bool _draining = false;
    long long _index = 0;
    double _lastTime = -1;
    double _lastDuration = 0;
    std::string _lastDecodeError;
    std::unique_ptr<SoundTrackDecoder> _sound;
    std::function<void(std::vector<std::int16_t>&)> _soundSink;
    std::vector<std::int16_t> _soundOut;
};

}  // namespace Engine::Media
