#pragma once
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/Infrastructure/Services/Audio/SoundData.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <memory>
#include <vector>

namespace Scripts::Infrastructure::Services::Pool {
class IPoolInstantiatorService;
class IPoolService;
}  // namespace Scripts::Infrastructure::Services::Pool

namespace Scripts::Infrastructure::Services::Audio {

class AudioData;
class Sound;

// Plays the game's sounds on pooled sound objects under its own object, with the clips
// of the AudioData beside it.
//
// Template fields: "soundTemplate" ({ "resource": path }, the object every sound is made from).
class AudioService : public Engine::Component, public IAudioService {
public:
    static constexpr int PoolSize = 20;

    // Once, after the pool services are installed: finds the audio data and makes the
    // pool of sounds.
    void Setup();

    void PlayOnce(SoundEffectType soundEffectType) override;
    void PlayMusic(MusicType musicType) override;
    void StopAll() override;

    // The sounds handed out and not yet back in the pool.
    const std::vector<Sound*>& PlayingSounds() const { return _playingSounds; }

    void Load(const Engine::TemplateFields& fields) override;

private:
    void SetupSound(const SoundData& soundData);
    void Sound_OnPlayed(Sound* sound);

    std::shared_ptr<const Engine::Template> _soundTemplate;
    Scripts::Infrastructure::Services::ServiceHandle<Pool::IPoolService> _pool;
    AudioData* _audioData = nullptr;     // on this object
    std::vector<Sound*> _playingSounds;  // children of this object while they play
    Scripts::Infrastructure::Services::ServiceHandle<Pool::IPoolInstantiatorService> _poolInstantiator;
};

}  // namespace Scripts::Infrastructure::Services::Audio
