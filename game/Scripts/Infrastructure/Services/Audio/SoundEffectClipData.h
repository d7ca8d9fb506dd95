/*
 * Pairs an effect type with its shared, read-only data, both fixed at construction.
 */
#pragma once
#include "game/Scripts/Infrastructure/Services/Audio/SoundEffectData.h"
#include "game/Scripts/Infrastructure/Services/Audio/SoundEffectType.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Audio {

// One authored entry of the audio data: which effect plays what.
// { "soundEffectType": 0, "soundEffectData": { ... } }
class SoundEffectClipData {
public:
    // The types are written with Audio:: because the accessors below carry the same names and
    // would hide them inside the class.
    SoundEffectClipData(Audio::SoundEffectType soundEffectType,
                        std::shared_ptr<const Audio::SoundEffectData> soundEffectData)
        : _soundEffectType(soundEffectType), _soundEffectData(std::move(soundEffectData)) {}

    Audio::SoundEffectType SoundEffectType() const { return _soundEffectType; }
    // Returns a reference to the member, so copy the pointer to keep the data beyond this entry's
    // lifetime.
    const std::shared_ptr<const Audio::SoundEffectData>& SoundEffectData() const { return _soundEffectData; }

private:
    Audio::SoundEffectType _soundEffectType;
    std::shared_ptr<const Audio::SoundEffectData> _soundEffectData;
};

}  // namespace Scripts::Infrastructure::Services::Audio
