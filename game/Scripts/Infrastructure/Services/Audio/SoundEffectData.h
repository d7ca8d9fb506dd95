#pragma once
#include "game/Scripts/Infrastructure/Services/Audio/SoundData.h"

namespace Scripts::Infrastructure::Services::Audio {

// A sound effect: follows the sound-effects switch and plays once; StopAll stops it
// unless its record says "stopable": false.
class SoundEffectData final : public SoundData {
public:
    Data::Live::LiveBool& EnabledLiveBool() const override;
    bool Loop() const override { return false; }
    bool Stopable() const override { return _stopable; }

    void Read(const Engine::TemplateFields& record) override;

private:
    bool _stopable = true;
};

}  // namespace Scripts::Infrastructure::Services::Audio
