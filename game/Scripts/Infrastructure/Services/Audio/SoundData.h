#pragma once
#include "engine/audio/AudioClip.h"
#include "game/Scripts/Data/Live/LiveBool.h"

#include <memory>

namespace Engine {
class TemplateFields;
}

namespace Scripts::Infrastructure::Services::Audio {

// What one sound plays and which of the player's switches it follows. An authored
// record: { "clip": { "resource": path }, "volume": 1 } (and "stopable" for effects).
class SoundData {
public:
    virtual ~SoundData() = default;

    const std::shared_ptr<const Engine::AudioClip>& Clip() const { return _clip; }
    float Volume() const { return _volume; }

    // The switch that mutes the sound while it is off.
    virtual Data::Live::LiveBool& EnabledLiveBool() const = 0;
    virtual bool Loop() const = 0;
    // Whether StopAll stops the sound.
    virtual bool Stopable() const = 0;

    // A record without a clip fails with a TemplateError that names its place.
    virtual void Read(const Engine::TemplateFields& record);

protected:
    SoundData() = default;

private:
    std::shared_ptr<const Engine::AudioClip> _clip;
    float _volume = 1;
};

}  // namespace Scripts::Infrastructure::Services::Audio
