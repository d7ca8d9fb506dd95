/*
 * Plays sound effects and music through Sound objects obtained from the pool instantiator, all
 * from one template. Load reads the template, Setup finds the clip data and creates the pool, and
 * a play call looks up its data, obtains a Sound and lists it until its callback comes. Load must
 * precede Setup, and Setup any play call, as each uses what the one before stored.
 */
#include "game/Scripts/Infrastructure/Services/Audio/AudioService.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"
#include "game/Scripts/Infrastructure/Services/Audio/AudioData.h"
#include "game/Scripts/Infrastructure/Services/Audio/Sound.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/Services/Pool/IPoolInstantiatorService.h"
#include "game/Scripts/Infrastructure/Services/Pool/IPoolService.h"

#include <algorithm>

namespace Scripts::Infrastructure::Services::Audio {

void AudioService::Load(const Engine::TemplateFields& fields) {
    if (!fields.Has("soundTemplate")) fields.Fail("soundTemplate", "missing field");
    _soundTemplate = fields.Resource<Engine::Template>("soundTemplate");
}

void AudioService::Setup() {
    _audioData = Object().GetComponent<AudioData>();
    if (!_audioData) throw Engine::NullReferenceError("the audio service's object has no AudioData");
    _pool = DiContainer::Get<Pool::IPoolService>();
    _poolInstantiator = DiContainer::Get<Pool::IPoolInstantiatorService>();
    _pool->CreatePool(Pool::PoolConfig(_soundTemplate, PoolSize));
}

void AudioService::PlayOnce(SoundEffectType soundEffectType) {
    // The lookup comes first, so a type without data throws before a Sound is obtained or listed.
    SetupSound(_audioData->GetSoundEffectData(soundEffectType));
}

void AudioService::PlayMusic(MusicType musicType) { SetupSound(_audioData->GetMusicData(musicType)); }

void AudioService::SetupSound(const SoundData& soundData) {
    Sound* sound = _poolInstantiator->Instantiate<Sound>(_soundTemplate, &Object());
    // Listed before its Setup, so that even a callback raised during that call finds the entry to
    // remove.
    _playingSounds.push_back(sound);
    sound->Setup(soundData, [this](Sound* played) { Sound_OnPlayed(played); });
}

void AudioService::Sound_OnPlayed(Sound* sound) {
    // The sound leaves the list before Cleanup, so StopAll no longer reaches it once it is being
    // cleaned up.
    std::erase(_playingSounds, sound);
    sound->Cleanup();
}

void AudioService::StopAll() {
    for (Sound* sound : _playingSounds)
        if (sound->Stopable()) sound->Stop();
}

}  // namespace Scripts::Infrastructure::Services::Audio
