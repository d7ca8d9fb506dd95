/*
 * Reads the authored sound entries and answers which record belongs to a type. It works in two
 * steps: Load checks the types and keeps the entries as lists in authored order, then Awake builds
 * the maps that the getters search. Until Awake has run the maps are empty, so each lookup fails
 * even for a type that was authored.
 */
#include "game/Scripts/Infrastructure/Services/Audio/AudioData.h"

#include "engine/core/Errors.h"
#include "engine/templates/TemplateFields.h"
#include "game/Scripts/Infrastructure/Services/Audio/AudioTypeNames.h"

#include <fmt/format.h>

namespace Scripts::Infrastructure::Services::Audio {
namespace {

// The record under `key` read into a new T.
template <typename T>
std::shared_ptr<const T> ReadRecord(const Engine::TemplateFields& entry, const char* key) {
    // Read needs a mutable object; returning it as a pointer to const keeps the record unchanged
    // from then on, as list and map share it.
    auto data = std::make_shared<T>();
    data->Read(entry.Nested(entry.Field(key)));
    return data;
}

template <typename Map, typename Type>
void AddUnique(Map& map, Type type, typename Map::mapped_type data) {
    // emplace leaves an existing entry alone and reports false, so a second Lose entry ends in the
    // error and does not silently replace the first.
    if (!map.emplace(type, std::move(data)).second)
        throw Engine::ArgumentError(
            fmt::format("An item with the same key has already been added. Key: {}", NameOf(type)), "key");
}

template <typename Map, typename Type>
const typename Map::mapped_type::element_type& Find(const Map& map, Type type) {
    auto it = map.find(type);
    if (it == map.end())
        throw Engine::KeyNotFoundError(
            fmt::format("The given key '{}' was not present in the dictionary.", NameOf(type)));
    // The reference points into the shared record and stays valid while this component holds it.
    return *it->second;
}

}  // namespace

void AudioData::Load(const Engine::TemplateFields& fields) {
    for (const Engine::TemplateFields& entry : fields.Records("soundEffectClipData")) {
        // Testing Has first sends a missing type down the same failing path as an unknown one,
        // such as 1. Fail must not return, because the type is dereferenced right after it.
        auto type =
            entry.Has("soundEffectType") ? SoundEffectTypeFrom(entry.Field("soundEffectType").Json()) : std::nullopt;
        if (!type) entry.Fail("soundEffectType", "expected ButtonClick (0), Lose (3) or Win (4)");
        _soundEffectClipData.emplace_back(*type, ReadRecord<SoundEffectData>(entry, "soundEffectData"));
    }
    for (const Engine::TemplateFields& entry : fields.Records("musicClipData")) {
        auto type = entry.Has("musicType") ? MusicTypeFrom(entry.Field("musicType").Json()) : std::nullopt;
        if (!type) entry.Fail("musicType", "expected RoadNoise (0)");
        _musicClipData.emplace_back(*type, ReadRecord<MusicData>(entry, "musicData"));
    }
}

void AudioData::Awake() {
    for (const auto& entry : _soundEffectClipData)
        AddUnique(_soundEffectData, entry.SoundEffectType(), entry.SoundEffectData());
    for (const auto& entry : _musicClipData) AddUnique(_musicData, entry.MusicType(), entry.MusicData());
}

const SoundEffectData& AudioData::GetSoundEffectData(SoundEffectType soundEffectType) const {
    return Find(_soundEffectData, soundEffectType);
}

const MusicData& AudioData::GetMusicData(MusicType musicType) const { return Find(_musicData, musicType); }

}  // namespace Scripts::Infrastructure::Services::Audio
