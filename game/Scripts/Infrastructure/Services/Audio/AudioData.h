#pragma once
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/Services/Audio/MusicClipData.h"
#include "game/Scripts/Infrastructure/Services/Audio/SoundEffectClipData.h"

#include <map>
#include <vector>

namespace Scripts::Infrastructure::Services::Audio {

// Which clip belongs to which sound: authored on the audio service's object.
//
// Template fields: "musicClipData" and "soundEffectClipData", lists of entries
// ({ "musicType": 0 | "RoadNoise", "musicData": { "clip": ..., "volume": ... } } and
// { "soundEffectType": 0 | "ButtonClick", "soundEffectData": { ..., "stopable": ... } }).
class AudioData : public Engine::Component {
public:
    // A type without an entry fails with KeyNotFoundError.
    const SoundEffectData& GetSoundEffectData(SoundEffectType soundEffectType) const;
    const MusicData& GetMusicData(MusicType musicType) const;

    void Load(const Engine::TemplateFields& fields) override;

protected:
    // Builds the lookups from the entries, in order; a type that occurs twice fails with
    // the duplicate-key ArgumentError.
    void Awake() override;

private:
    std::vector<MusicClipData> _musicClipData;
    std::vector<SoundEffectClipData> _soundEffectClipData;
    std::map<SoundEffectType, std::shared_ptr<const SoundEffectData>> _soundEffectData;
    std::map<MusicType, std::shared_ptr<const MusicData>> _musicData;
};

}  // namespace Scripts::Infrastructure::Services::Audio
