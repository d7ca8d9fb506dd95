#pragma once
#include "game/Scripts/Infrastructure/Services/Audio/SoundData.h"
#include "engine/scene/WeakRef.h"
#include "game/Scripts/Infrastructure/Services/Pool/RespawnableBehaviour.h"

#include <functional>

namespace Engine {
class AudioSource;
}

namespace Scripts::Infrastructure::Services::Audio {

// One pooled sound: an audio source on its own object that follows a switch while it
// plays and tells its owner when it has stopped.
class Sound : public Pool::RespawnableBehaviour {
public:
    // Plays the data's clip, muted while its switch is off (a switch changed meanwhile
    // mutes or unmutes it at once); once the source no longer plays, calls `played`
    // with this sound, from the frame loop.
    void Setup(const SoundData& soundData, std::function<void(Sound*)> played);
    void Stop();
    // Stops following the switch and gives the sound back to its pool.
    void Cleanup();

    bool Stopable() const { return _stopable; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void EnabledLiveBool_OnChanged(bool);
    void Unsubscribe();

    Engine::AudioSource* _audioSource = nullptr;                   // on this object
    Engine::WeakRef<Data::Live::LiveData<bool>> _enabledLiveBool;  // of the current playback
    bool _stopable = false;
};

}  // namespace Scripts::Infrastructure::Services::Audio
