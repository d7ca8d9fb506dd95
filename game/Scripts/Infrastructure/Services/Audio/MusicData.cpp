/*
 * Ties music to the player's music preference, the switch a Sound subscribes to in Setup.
 */
#include "game/Scripts/Infrastructure/Services/Audio/MusicData.h"

#include "game/Scripts/Data/Prefs.h"

namespace Scripts::Infrastructure::Services::Audio {

Data::Live::LiveBool& MusicData::EnabledLiveBool() const { return Data::Prefs::MusicEnabled(); }

}  // namespace Scripts::Infrastructure::Services::Audio
