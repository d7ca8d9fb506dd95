/*
 * Feeds an OpenAL source from a callback through a fixed pool of 16 buffers and works out how much
 * has been heard. Fill takes back played buffers, then asks the callback for blocks and queues
 * them. _queued counts the frames in buffers on the source and _played those of buffers taken off
 * it, so _played plus the offset within the queue is the position in the stream. If no source
 * could be made, _source stays 0 and the times read 0.
 */
#include "engine/audio/SoundStream.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>

namespace Engine {
namespace {

// The device's latency comes with the offset where the library offers it.
LPALGETSOURCEI64VSOFT LatencyQuery() {
    // Looked up on the first call only, so an OpenAL context has to be current by then.
    static const auto query = alIsExtensionPresent("AL_SOFT_source_latency")
                                  ? reinterpret_cast<LPALGETSOURCEI64VSOFT>(alGetProcAddress("alGetSourcei64vSOFT"))
                                  : nullptr;
    return query;
}

}  // namespace

SoundStream::SoundStream(Mixer& mixer, int sampleRate) : _sampleRate(sampleRate) {
    if (mixer.IsSilent()) return;
    // Clears any older error, so that the check below speaks only for the two calls in between.
    alGetError();
    alGenSources(1, &_source);
    alGenBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("no free sound source for a video's sound: it plays silently");
        alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
        if (_source) alDeleteSources(1, &_source);
        _source = 0;
        return;
    }
    // Relative to the listener and left at the default position of zero, the sound stays put while
    // the listener moves.
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    for (int i = 0; i < static_cast<int>(_buffers.size()); ++i) _freeList[i] = i;
    _free = static_cast<int>(_buffers.size());
}

SoundStream::~SoundStream() {
    if (!_source) return;
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
    alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
}

// Moves frames from _queued to _played, keeping their sum. With three blocks of 1024 queued and
// two played, _played grows by 2048 and _queued falls to 1024. OpenAL's offset then counts from
// the new head of the queue, so the clock does not jump.
void SoundStream::Reclaim() {
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint name = 0;
        alSourceUnqueueBuffers(_source, 1, &name);
        // OpenAL hands back a buffer's name, while the frame counts and the free list go by index.
        const auto index = static_cast<int>(std::find(_buffers.begin(), _buffers.end(), name) - _buffers.begin());
        _played += _bufferFrames[index];
        _queued -= _bufferFrames[index];
        _freeList[_free++] = index;
    }
}

// Frames from the head of the queue, including played buffers not yet reclaimed; _queued counts
// those too, so the difference is what is still unheard.
std::int64_t SoundStream::PlayingOffset() const {
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // A stream that ran dry has stopped with everything played, though not yet unqueued.
    if (state == AL_STOPPED) return _queued;
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

double SoundStream::QueuedSeconds() const {
    if (!_source) return 0;
    return static_cast<double>(_queued - PlayingOffset()) / _sampleRate;
}

double SoundStream::Fill(const Source& source, double aheadSeconds) {
    if (!_source) return 0;
    Reclaim();
    // The pool is a second limit: 16 blocks of 1024 frames are about 0.34 seconds at 48000,
    // however large aheadSeconds is.
    while (_free > 0 && QueuedSeconds() < aheadSeconds) {
        const std::int64_t frames = source(_block.data(), BlockFrames);
        if (frames <= 0) break;
        // Taken off the free list only after the callback gave frames, so a source with nothing to
        // give costs no buffer.
        const int index = _freeList[--_free];
        alBufferData(_buffers[index], AL_FORMAT_STEREO16, _block.data(),
                     static_cast<ALsizei>(frames * 2 * sizeof(std::int16_t)), _sampleRate);
        alSourceQueueBuffers(_source, 1, &_buffers[index]);
        _bufferFrames[index] = frames;
        _queued += frames;
    }
    // Started, or started again after it ran dry.
    if (_wantPlaying && !IsPlaying() && _queued > 0) {
        ALint state = AL_INITIAL;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            Reclaim();
            if (_queued == 0) return 0;
        }
        alSourcePlay(_source);
    }
    return QueuedSeconds();
}

// The wish is kept even when nothing is queued yet; Fill then starts the source once it has sound.
void SoundStream::Play() {
    _wantPlaying = true;
    if (_source && _queued > 0 && !IsPlaying()) alSourcePlay(_source);
}

void SoundStream::Pause() {
    _wantPlaying = false;
    if (_source && IsPlaying()) alSourcePause(_source);
}

void SoundStream::Stop() {
    _wantPlaying = false;
    if (!_source) return;
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    // Back to the initial state: a stopped source counts everything queued on it as played,
    // so sound queued before the next Play would be taken as heard and then thrown away.
    alSourceRewind(_source);
    // Setting the source's buffer to 0 released the whole queue at once, so every index is free
    // again without unqueuing.
    for (int i = 0; i < static_cast<int>(_buffers.size()); ++i) _freeList[i] = i;
    _free = static_cast<int>(_buffers.size());
    _played = 0;
    _queued = 0;
}

bool SoundStream::IsPlaying() const {
    if (!_source) return false;
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SoundStream::SetPitch(float pitch) {
    // A pitch of 0 or less becomes 0.01: the sound crawls on rather than stopping, which is what
    // Pause is for.
    if (_source) alSourcef(_source, AL_PITCH, std::max(pitch, 0.01f));
}

void SoundStream::SetVolume(float volume) {
    if (_source) alSourcef(_source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

double SoundStream::HeardSeconds() const {
    if (!_source) return 0;
    if (LPALGETSOURCEI64VSOFT query = LatencyQuery(); query && IsPlaying()) {
        ALint64SOFT values[2] = {};
        query(_source, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
        const double offset = static_cast<double>(values[0]) / 4294967296.0;  // 32.32 fixed point
        const double latency = static_cast<double>(values[1]) / 1e9;
        // With 48000 frames played, an offset of 4800, a rate of 48000 and 20 ms of latency this
        // is 1.1 - 0.02 = 1.08 seconds. The floor of 0 covers the start, when the latency is
        // longer than what has played.
        return std::max(0.0, (static_cast<double>(_played) + offset) / _sampleRate - latency);
    }
    return static_cast<double>(_played + PlayingOffset()) / _sampleRate;
}

}  // namespace Engine
