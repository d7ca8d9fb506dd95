#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class Mixer;
class SoundStream;
namespace Media {
class SoundFileReader;
}

// Plays a clip through the engine's mixer. Without a sound device it plays silently and
// still reports IsPlaying for as long as the clip would be heard. A source stops when its
// object is deactivated. A streamed clip is read from its file as it plays, a little ahead
// of what is heard, topped up every frame.
//
// Template fields: "clip" ({ "resource": path }), "loop", "volume", "mute", "playOnAwake".
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // Stops the source if it plays another clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    // 0 to 1; values outside are clamped.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // A muted source plays on without being heard.
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // From the start of the clip, also while it plays; nothing without a clip or while
    // the object is inactive.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip; 0 while stopped.
    double Time() const;

    void Load(const TemplateFields& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Mixer& GetMixer();
    void ApplyGain();
    void Release();
    void PlayStreamed(Mixer& mixer);
    void Feed();
    bool StreamIsAudible() const;

    std::shared_ptr<const AudioClip> _clip;
    bool _loop = false;
    float _volume = 1;
    bool _mute = false;
    bool _playOnAwake = false;

    Mixer* _mixer = nullptr;  // the runtime's; it outlives the scene
    unsigned _source = 0;     // the device's source, made at the first play
    // Silent mixer: playing since this mixer time (seconds).
    bool _playing = false;
    double _startedAt = 0;
    // A streamed clip on a mixer with a device.
    std::unique_ptr<Media::SoundFileReader> _reader;
    std::unique_ptr<SoundStream> _stream;
    bool _streamEnded = false;  // the file has given its last sample
};

}  // namespace Engine
