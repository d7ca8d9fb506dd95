/*
 * Ties effects to the player's sound-effects preference and adds the optional "stopable" flag to
 * the common record.
 */
#include "game/Scripts/Infrastructure/Services/Audio/SoundEffectData.h"

#include "engine/templates/TemplateFields.h"
#include "game/Scripts/Data/Prefs.h"

namespace Scripts::Infrastructure::Services::Audio {

Data::Live::LiveBool& SoundEffectData::EnabledLiveBool() const { return Data::Prefs::SoundEffectsEnabled(); }

void SoundEffectData::Read(const Engine::TemplateFields& record) {
    // The base reads the clip and volume; without this call the effect would have no clip.
    SoundData::Read(record);
    _stopable = record.Get<bool>("stopable", true);
}

}  // namespace Scripts::Infrastructure::Services::Audio
