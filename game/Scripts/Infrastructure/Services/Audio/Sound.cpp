/*
 * Drives one audio source through a playback: Setup binds it to the data's switch, starts the clip
 * and launches a routine that waits until the source is no longer playing. Stop only halts the
 * source; that same routine then notices and calls back, so stopped and finished sounds end the
 * same way. Cleanup drops the subscription and returns the object to its pool.
 */
#include "game/Scripts/Infrastructure/Services/Audio/Sound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ComponentExtensions.h"

namespace Scripts::Infrastructure::Services::Audio {
namespace {
using ChangedHandler = Engine::Delegate<void(bool)>;
}

void Sound::Awake() {
    _audioSource = Object().GetComponent<Engine::AudioSource>();
    if (!_audioSource) throw Engine::NullReferenceError("the sound's object has no audio source");
}

void Sound::Setup(const SoundData& soundData, std::function<void(Sound*)> played) {
    Unsubscribe();  // a sound set up again without its cleanup follows only the new switch
    _stopable = soundData.Stopable();
    _enabledLiveBool = soundData.EnabledLiveBool().Weak();
    _audioSource->SetMute(!_enabledLiveBool->Value());
    _enabledLiveBool->Changed.Add(ChangedHandler::Bind<&Sound::EnabledLiveBool_OnChanged>(this));

    _audioSource->SetClip(soundData.Clip());
    _audioSource->SetLoop(soundData.Loop());
    _audioSource->SetVolume(soundData.Volume());
    _audioSource->Play();

    // Hosted by this component: if the object is deactivated or destroyed first, the routine ends
    // and `played` is not called.
    CoroutineRunner::ComponentExtensions::RunWhen(
        *this, [this] { return !_audioSource->IsPlaying(); },
        [this, played = std::move(played)] {
            if (played) played(this);
        });
}

void Sound::EnabledLiveBool_OnChanged(bool) {
    // The current value, whatever the event carried: handlers before this one may have
    // changed it again.
    _audioSource->SetMute(!_enabledLiveBool->Value());
}

void Sound::Stop() { _audioSource->Stop(); }

void Sound::Cleanup() {
    Unsubscribe();
    Despawn();
}

void Sound::Unsubscribe() {
    // The switch is held weakly and may be gone already; then there is no handler left to remove.
    if (auto* live = _enabledLiveBool.Get())
        live->Changed.Remove(ChangedHandler::Bind<&Sound::EnabledLiveBool_OnChanged>(this));
    _enabledLiveBool = {};
}

void Sound::OnDestroy() { Unsubscribe(); }

}  // namespace Scripts::Infrastructure::Services::Audio
