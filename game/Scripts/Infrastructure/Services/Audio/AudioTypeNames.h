#pragma once
#include "game/Scripts/Infrastructure/Services/Audio/MusicType.h"
#include "game/Scripts/Infrastructure/Services/Audio/SoundEffectType.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace Scripts::Infrastructure::Services::Audio {

// The names of the sound types, as messages show them; a value without a name shows as
// its number.
std::string NameOf(SoundEffectType type);
std::string NameOf(MusicType type);

// An authored type: its number or its name. Empty when it is neither.
std::optional<SoundEffectType> SoundEffectTypeFrom(const nlohmann::ordered_json& value);
std::optional<MusicType> MusicTypeFrom(const nlohmann::ordered_json& value);

}  // namespace Scripts::Infrastructure::Services::Audio
