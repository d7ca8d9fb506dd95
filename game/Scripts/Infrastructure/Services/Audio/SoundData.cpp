/*
 * Fills in the clip and volume that music and effects share from an authored record; without a
 * volume the sound plays at 1.
 */
#include "game/Scripts/Infrastructure/Services/Audio/SoundData.h"

#include "engine/templates/TemplateFields.h"

namespace Scripts::Infrastructure::Services::Audio {

void SoundData::Read(const Engine::TemplateFields& record) {
    if (!record.Has("clip")) record.Fail("clip", "missing field");
    _clip = record.Resource<Engine::AudioClip>("clip");
    _volume = record.Get<float>("volume", 1.0f);
}

}  // namespace Scripts::Infrastructure::Services::Audio
