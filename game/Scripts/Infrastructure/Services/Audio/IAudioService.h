#pragma once

#include "game/Scripts/Infrastructure/Services/Audio/MusicType.h"
#include "game/Scripts/Infrastructure/Services/Audio/SoundEffectType.h"

namespace Scripts::Infrastructure::Services::Audio {

// Plays the game's sound effects and music. Each sound follows the player's switch for
// its kind (muted, not skipped, while the switch is off).
class IAudioService {
public:
    virtual ~IAudioService() = default;

    // Plays that effect once. A type without authored data fails with a key-not-found error.
    virtual void PlayOnce(SoundEffectType soundEffectType) = 0;
    // Plays that music, looping, until StopAll.
    virtual void PlayMusic(MusicType musicType) = 0;
    // Stops every playing sound whose data says it may be stopped.
    virtual void StopAll() = 0;
};

}  // namespace Scripts::Infrastructure::Services::Audio
