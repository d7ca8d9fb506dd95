#pragma once
#include "game/Scripts/Infrastructure/Services/Audio/MusicData.h"
#include "game/Scripts/Infrastructure/Services/Audio/MusicType.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Audio {

// One authored entry of the audio data: which music plays what.
// { "musicType": 0, "musicData": { ... } }
class MusicClipData {
public:
    MusicClipData(Audio::MusicType musicType, std::shared_ptr<const Audio::MusicData> musicData)
        : _musicType(musicType), _musicData(std::move(musicData)) {}

    Audio::MusicType MusicType() const { return _musicType; }
    const std::shared_ptr<const Audio::MusicData>& MusicData() const { return _musicData; }

private:
    Audio::MusicType _musicType;
    std::shared_ptr<const Audio::MusicData> _musicData;
};

}  // namespace Scripts::Infrastructure::Services::Audio
