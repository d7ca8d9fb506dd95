#pragma once
#include "game/Scripts/Infrastructure/Services/Audio/SoundData.h"

namespace Scripts::Infrastructure::Services::Audio {

// Music: follows the music switch, loops, and StopAll stops it.
class MusicData final : public SoundData {
public:
    Data::Live::LiveBool& EnabledLiveBool() const override;
    bool Loop() const override { return true; }
    bool Stopable() const override { return true; }
};

}  // namespace Scripts::Infrastructure::Services::Audio
