/*
 * Plays one clip at a time in one of three ways: from a buffer on an OpenAL source, as a stream
 * fed from its file, or silently by the mixer's clock when no sound can be made. Play makes the
 * choice, Update keeps a stream filled, and IsPlaying and Time test for the stream first, then the
 * source, then the clock. The playing flag records that Play was called and not yet stopped; it
 * stays set when a sound runs out, so IsPlaying works out the rest.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundFileReader.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/templates/TemplateFields.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// How far a streamed clip is read ahead of what is heard (seconds): more than the longest
// frame the loop takes in real time, within what a sound stream can hold.
constexpr double StreamAheadSeconds = 0.25;

}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() { Release(); }

Mixer& AudioSource::GetMixer() {
    if (!_mixer) _mixer = &Mixer::Of(Object().GetWorld().Owner());
    return *_mixer;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again does not interrupt it.
    if (clip == _clip) return;
    Stop();
    if (_source) alSourcei(_source, AL_BUFFER, 0);
    // The reader is open on the old clip's file and the stream was made for its sample rate, so
    // neither can serve the new clip.
    _reader.reset();
    _stream.reset();
    _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_source) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetVolume(float volume) {
    // NaN is caught first because clamp would let it through.
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    if (_source) alSourcef(_source, AL_GAIN, _mute ? 0.0f : _volume);
    if (_stream) _stream->SetVolume(_mute ? 0.0f : _volume);
}

void AudioSource::Play() {
    if (!_clip || !IsActive()) return;
    Mixer& mixer = GetMixer();
    // Set before the output is chosen, so that the early returns for silent play still count as
    // playing by the clock.
    _playing = true;
    _startedAt = mixer.Now();
    if (mixer.IsSilent()) return;
    if (_clip->IsStreamed()) {
        PlayStreamed(mixer);
        return;
    }
    if (!_source) {
        // Clears any earlier error, so that the check below sees only the one from alGenSources.
        alGetError();
        alGenSources(1, &_source);
        if (alGetError() != AL_NO_ERROR) {
            _source = 0;
            Log::Error("no free sound source for {}: it plays silently", _clip->Name());
            return;
        }
        // Sounds of this game are not placed in space.
        alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    const unsigned buffer = mixer.Buffers().BufferOf(_clip);
    // OpenAL refuses to change the buffer of a source that is playing, so a replay has to stop it
    // first.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    ApplyGain();
    if (buffer) alSourcePlay(_source);
}

void AudioSource::PlayStreamed(Mixer& mixer) {
    if (!_stream) _stream = std::make_unique<SoundStream>(mixer, _clip->SampleRate());
    if (!_stream->IsAudible()) return;  // no free source: it plays silently, by the clock
    try {
        if (_reader) _reader->Rewind();
        else _reader = std::make_unique<Media::SoundFileReader>(_clip->File(), 2);
    } catch (const std::exception& e) {
        Log::Error("{}: it plays silently", e.what());
        _stream.reset();
        return;
    }
    // The end flag is cleared before Feed, which may set it again at once, and samples are queued
    // before the stream starts.
    _stream->Stop();
    _streamEnded = false;
    ApplyGain();
    Feed();
    _stream->Play();
}

void AudioSource::Feed() {
    try {
        _stream->Fill(
            [this](std::int16_t* out, std::int64_t frames) {
                std::int64_t given = _reader->Read(out, frames);
                // No frames means the end of the file, so a loop rewinds and reads once more. If
                // that gives nothing either, the stream is marked as ended instead of trying
                // forever.
                if (given == 0 && _loop) {
                    _reader->Rewind();
                    given = _reader->Read(out, frames);
                }
                if (given == 0) _streamEnded = true;
                return given;
            },
            StreamAheadSeconds);
    } catch (const std::exception& e) {
        // A file that breaks off while it plays ends the sound where it broke.
        Log::Error("{}: it stops there", e.what());
        _streamEnded = true;
    }
}

void AudioSource::Update() {
    if (_playing && _stream && _stream->IsAudible() && !_streamEnded) Feed();
}

bool AudioSource::StreamIsAudible() const { return _stream && _stream->IsAudible() && _reader; }

void AudioSource::Stop() {
    _playing = false;
    if (_source) alSourceStop(_source);
    if (_stream) _stream->Stop();
}

bool AudioSource::IsPlaying() const {
    if (!_playing) return false;
    // Reading runs ahead of hearing: once the file is used up, the sound still plays until its
    // queued samples are gone.
    if (StreamIsAudible()) return !_streamEnded || _stream->QueuedSeconds() > 0;
    if (_source) {
        ALint state = AL_STOPPED;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    // By the clock, a 2 s clip started at 10 plays until 12, and a looping one until it is
    // stopped.
    return _loop || !_mixer || _mixer->Now() - _startedAt < _clip->Length();
}

double AudioSource::Time() const {
    if (!IsPlaying()) return 0;
    // Heard time runs on across loops: 100 s heard of a 40 s clip is position 20.
    if (StreamIsAudible()) return std::fmod(_stream->HeardSeconds(), _clip->Length());
    if (_source) {
        ALfloat seconds = 0;
        alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    // The mixer is set here, since Play fetches it before it marks the source as playing.
    return std::fmod(_mixer->Now() - _startedAt, _clip->Length());
}

void AudioSource::Load(const TemplateFields& fields) {
    if (fields.Has("clip")) _clip = fields.Resource<AudioClip>("clip");
    _loop = fields.Get<bool>("loop", false);
    SetVolume(fields.Get<float>("volume", 1.0f));
    _mute = fields.Get<bool>("mute", false);
    _playOnAwake = fields.Get<bool>("playOnAwake", false);
}

void AudioSource::Awake() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

// Runs from both OnDestroy and the destructor; everything is reset, so a second call does nothing.
void AudioSource::Release() {
    _stream.reset();
    _reader.reset();
    if (!_source) return;
    alSourceStop(_source);
    // Detaches the buffer, which OpenAL will not delete while a source still holds it.
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
    _source = 0;
}

}  // namespace Engine
