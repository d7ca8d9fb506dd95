/*
 * Maps the sound types to their names and back through one table per enum. Messages take the name
 * from it, and authored JSON is matched against the same rows by number or by name, so both
 * directions agree.
 */
#include "game/Scripts/Infrastructure/Services/Audio/AudioTypeNames.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace Scripts::Infrastructure::Services::Audio {
namespace {

// A new enumerator needs a row here and a larger array size; without the row it prints as a number
// and is refused when read.
constexpr std::array<std::pair<SoundEffectType, const char*>, 3> EffectNames{{
    {SoundEffectType::ButtonClick, "ButtonClick"},
    {SoundEffectType::Lose, "Lose"},
    {SoundEffectType::Win, "Win"},
}};
constexpr std::array<std::pair<MusicType, const char*>, 1> MusicNames{{
    {MusicType::RoadNoise, "RoadNoise"},
}};

template <typename T, size_t N>
std::string Name(const std::array<std::pair<T, const char*>, N>& names, T type) {
    for (const auto& [value, name] : names)
        if (value == type) return name;
    return std::to_string(static_cast<int>(type));
}

template <typename T, size_t N>
std::optional<T> From(const std::array<std::pair<T, const char*>, N>& names, const nlohmann::ordered_json& authored) {
    for (const auto& [value, name] : names) {
        // The kind is tested before the value is fetched, since get throws on a mismatch. Thus 3
        // and "Lose" both give Lose, while 3.0 and "3" give nothing.
        if (authored.is_number_integer() && authored.get<long long>() == static_cast<long long>(value)) return value;
        if (authored.is_string() && authored.get<std::string>() == name) return value;
    }
    return std::nullopt;
}

}  // namespace

std::string NameOf(SoundEffectType type) { return Name(EffectNames, type); }
std::string NameOf(MusicType type) { return Name(MusicNames, type); }

std::optional<SoundEffectType> SoundEffectTypeFrom(const nlohmann::ordered_json& value) {
    return From(EffectNames, value);
}
std::optional<MusicType> MusicTypeFrom(const nlohmann::ordered_json& value) { return From(MusicNames, value); }

}  // namespace Scripts::Infrastructure::Services::Audio
