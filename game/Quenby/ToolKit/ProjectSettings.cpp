/*
 * Loads the project's settings from a JSON asset and answers lookups of ad, event and currency
 * keys by id. LoadFrom only stores a loader; the first call of I() runs it, builds the fallback
 * map with Init and caches a non-owning pointer. LoadResource parses a file and passes the result
 * to FromJson, whose reader checks the shape of the fields and throws on the first bad one. The
 * getters then work on the filled lists. Forget drops the loader, after which I() throws until
 * LoadFrom is called again.
 */
#include "game/Quenby/ToolKit/ProjectSettings.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/Quenby/ToolKit/Extensions/ListExtensions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <fstream>
#include <sstream>

namespace Quenby::ToolKit {

// Reads the asset's fields by the names they are authored under. A field left out keeps
// its default; a field of the wrong shape is an error naming the file and the field.
class ProjectSettingsReader {
public:
    explicit ProjectSettingsReader(const std::string& fileName) : _fileName(fileName) {}

    void Read(const nlohmann::json& json, ProjectSettings& settings) {
        if (!json.is_object()) throw Engine::Error(fmt::format("{}: expected a JSON object", _fileName));
        Text(json, "AppName", settings.AppName);
        if (const auto* attribution = Object(json, "AttributionSettings")) {
            auto& target = settings.AttributionSettings;
            Text(*attribution, "AppToken", target.AppToken, "AttributionSettings.");
            // The present value is passed as the fallback, so a field left out changes nothing; 0
            // and 1 are the accepted values.
            target.AttributionEnvironment =
                Number(*attribution, "AttributionEnvironment", target.AttributionEnvironment, 0, 1, "AttributionSettings.");
            target.AttributionLogLevel =
                Number(*attribution, "AttributionLogLevel", target.AttributionLogLevel, 1, 7, "AttributionSettings.");
        }
        if (const auto* mediation = Object(json, "MediationSettings")) {
            auto& target = settings.MediationSettings;
            const std::string in = "MediationSettings.";
            Text(*mediation, "SDKKey", target.SDKKey, in);
            Text(*mediation, "AndroidInterstitialId", target.AndroidInterstitialId, in);
            Text(*mediation, "AndroidBannerId", target.AndroidBannerId, in);
            Text(*mediation, "AndroidRewardedId", target.AndroidRewardedId, in);
            Text(*mediation, "IOSInterstitialId", target.IOSInterstitialId, in);
            Text(*mediation, "IOSBannerId", target.IOSBannerId, in);
            Text(*mediation, "IOSRewardedId", target.IOSRewardedId, in);
        }
        // Entries are appended, so reading twice into the same settings would repeat them.
        Keys(json, "rewardedKeys", settings._rewardedKeys);
        Keys(json, "interstitialKeys", settings._interstitialKeys);
        Keys(json, "eventParamKeys", settings._eventParamKeys);
        Keys(json, "softCurrencyKeys", settings._softCurrencyKeys);
        ForEach(json, "eventTokenKeys", [&](const nlohmann::json& item, const std::string& place) {
            KeyTokenContainer entry;
            // Entries without an id get 0; repeated ids are not rejected here.
            entry.id = Number(item, "id", 0, INT_MIN, INT_MAX, place);
            Text(item, "key", entry.key, place);
            Text(item, "token", entry.token, place);
            settings._eventTokenKeys.push_back(std::move(entry));
        });
        ForEach(json, "localizationFallback", [&](const nlohmann::json& item, const std::string& place) {
            LocalizationKeyContainer entry;
            Text(item, "key", entry.key, place);
            Text(item, "fallbackValue", entry.fallbackValue, place);
            settings._localizationFallback.push_back(std::move(entry));
        });
        Text(json, "rewardedPrefix", settings._rewardedPrefix);
        Text(json, "interstitialPrefix", settings._interstitialPrefix);
        Text(json, "eventTokenPrefix", settings._eventTokenPrefix);
        Text(json, "eventParamPrefix", settings._eventParamPrefix);
        Text(json, "softCurrencyPrefix", settings._softCurrencyPrefix);
        Text(json, "firstTutorialKey", settings._firstTutorialKey);
        Text(json, "levelKey", settings._levelKey);
    }

private:
    [[noreturn]] void Fail(const std::string& field, const char* expected) const {
        throw Engine::Error(fmt::format("{}: field '{}': expected {}", _fileName, field, expected));
    }

    // A null result means the field is absent, and the caller skips the whole group. A field
    // present as JSON null is not an object and fails.
    const nlohmann::json* Object(const nlohmann::json& json, const char* key) {
        if (!json.contains(key)) return nullptr;
        if (!json.at(key).is_object()) Fail(key, "an object");
        return &json.at(key);
    }

    // `place` is the prefix of the enclosing object, such as "eventTokenKeys[2].", so an error
    // names "eventTokenKeys[2].token". `out` is left untouched when the field is missing.
    void Text(const nlohmann::json& json, const char* key, std::string& out, const std::string& place = {}) {
        if (!json.contains(key)) return;
        if (!json.at(key).is_string()) Fail(place + key, "a text");
        out = json.at(key).get<std::string>();
    }

    // Only JSON integers pass: 3.0 is stored as a float and fails. The range check guards the
    // final cast to int; with limits 1 to 7, an 8 throws. The fallback itself is not checked.
    int Number(const nlohmann::json& json, const char* key, int fallback, long long min, long long max,
               const std::string& place = {}) {
        if (!json.contains(key)) return fallback;
        const auto& value = json.at(key);
        if (!value.is_number_integer()) Fail(place + key, "a whole number");
        // Beyond a signed 64-bit number it is stored unsigned: never read it as negative.
        const bool huge = value.is_number_unsigned() && value.get<unsigned long long>() > LLONG_MAX;
        // The 0 is a placeholder that never leaves the method, as `huge` alone triggers the throw;
        // value.dump() still prints the real number.
        const long long number = huge ? 0 : value.get<long long>();
        if (huge || number < min || number > max)
            throw Engine::Error(
                fmt::format("{}: field '{}{}': {} is outside {} to {}", _fileName, place, key, value.dump(), min, max));
        return static_cast<int>(number);
    }

    template <typename F>
    void ForEach(const nlohmann::json& json, const char* key, F&& read) {
        if (!json.contains(key)) return;
        if (!json.at(key).is_array()) Fail(key, "a list");
        int index = 0;
        for (const auto& item : json.at(key)) {
            const std::string place = fmt::format("{}[{}].", key, index++);
            // The item itself is named without the trailing dot, as in "rewardedKeys[2]".
            if (!item.is_object()) Fail(place.substr(0, place.size() - 1), "an object");
            read(item, place);
        }
    }

    void Keys(const nlohmann::json& json, const char* key, std::vector<KeyContainer>& list) {
        ForEach(json, key, [&](const nlohmann::json& item, const std::string& place) {
            KeyContainer entry;
            entry.id = Number(item, "id", 0, INT_MIN, INT_MAX, place);
            Text(item, "key", entry.key, place);
            list.push_back(std::move(entry));
        });
    }

    // Held by reference, so the name must outlive the reader; FromJson uses both within one
    // statement.
    const std::string& _fileName;
};

namespace {

constexpr const char* Unknown = "unknown";

// The text of the entry with that id, else of the list's first entry; "unknown" for an
// empty list.
template <typename TEntry>
std::string TextOf(const std::vector<TEntry>& list, int id, std::string TEntry::*text = &TEntry::key) {
    if (list.empty()) return Unknown;
    const TEntry* entry = ListExtensions::FindById(list, id);
    // With ids 0 and 2 in the list, id 5 finds nothing and gives the text of the first entry.
    return (entry ? *entry : list.front()).*text;
}

template <typename TEntry>
void AddWithNewId(std::vector<TEntry>& list) {
    // Only the id is set; the texts stay empty.
    list.emplace_back(ListExtensions::FindNewId(list, 0));
}

}  // namespace

// Nothing is read yet. Dropping the cached instance makes the next I() use the new loader; I()
// itself uses the path only in its not-found message.
void ProjectSettings::LoadFrom(Loader load, std::filesystem::path file) {
    _instance.reset();
    _load = std::move(load);
    _file = std::move(file);
}

void ProjectSettings::Forget() {
    _instance.reset();
    _load = nullptr;
    _file.clear();
}

ProjectSettings& ProjectSettings::I() {
    // Only a weak pointer is kept, so the settings live as long as another owner, which the loader
    // must provide, holds them; the returned reference is valid for that time. Once they are gone,
    // the next call loads afresh.
    if (auto instance = _instance.lock()) return *instance;
    if (!_load) throw Engine::Error("cannot load project settings: the game has not said where they are");
    std::shared_ptr<ProjectSettings> loaded;
    try {
        loaded = _load();
    } catch (const Engine::Error& e) {
        throw Engine::Error(fmt::format("cannot load project settings: {}", e.what()));
    }
    if (!loaded) throw Engine::Error(fmt::format("cannot load project settings: {} not found", _file.string()));
    // Init comes before caching, so later calls never get settings whose fallback map is unbuilt.
    loaded->Init();
    _instance = loaded;
    return *loaded;
}

std::shared_ptr<ProjectSettings> ProjectSettings::LoadResource(Engine::Resources&, const std::string&,
                                                               const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Engine::Error(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        // An empty file also fails here, since an empty text is not JSON.
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        // The library's message names the place (line and column) or the number it cannot hold.
        throw Engine::Error(fmt::format("{}: not valid JSON: {}", file.string(), e.what()));
    }
    return FromJson(json, file.string());
}

// Does not call Init, so the fallback map is not built yet in the result; I() does that for what
// its loader returns.
std::shared_ptr<ProjectSettings> ProjectSettings::FromJson(const nlohmann::json& json, const std::string& fileName) {
    auto settings = std::make_shared<ProjectSettings>();
    ProjectSettingsReader(fileName).Read(json, *settings);
    return settings;
}

void ProjectSettings::Init() {
    // Clearing first lets Init run again without treating old entries as duplicates.
    _localizationFallbackMap.clear();
    for (const auto& entry : _localizationFallback) {
        if (!_localizationFallbackMap.emplace(entry.key, entry.fallbackValue).second)
            Engine::Log::Warning("project settings: fallback text for '{}' given twice; the first is kept", entry.key);
    }
}

// The Key getters put the prefix before the entry's key, and the Token getters leave it off:
// prefix "ad_" and key "pause" give "ad_pause" and "pause". An empty list gives the prefix plus
// "unknown".
std::string ProjectSettings::GetInterstitialKey(int id) const { return _interstitialPrefix + TextOf(_interstitialKeys, id); }
std::string ProjectSettings::GetInterstitialToken(int id) const { return TextOf(_interstitialKeys, id); }
std::string ProjectSettings::GetRewardedKey(int id) const { return _rewardedPrefix + TextOf(_rewardedKeys, id); }
std::string ProjectSettings::GetRewardedToken(int id) const { return TextOf(_rewardedKeys, id); }
std::string ProjectSettings::GetEventTokenKey(int id) const { return _eventTokenPrefix + TextOf(_eventTokenKeys, id); }
// Unlike the other Token getters, this returns the entry's separate token field, not its key.
std::string ProjectSettings::GetEventToken(int id) const {
    return TextOf(_eventTokenKeys, id, &KeyTokenContainer::token);
}
std::string ProjectSettings::GetEventParamKey(int id) const { return _eventParamPrefix + TextOf(_eventParamKeys, id); }
std::string ProjectSettings::GetEventParamToken(int id) const { return TextOf(_eventParamKeys, id); }
std::string ProjectSettings::GetSoftCurrencyKey(int id) const { return _softCurrencyPrefix + TextOf(_softCurrencyKeys, id); }
std::string ProjectSettings::GetSoftCurrencyToken(int id) const { return TextOf(_softCurrencyKeys, id); }

// With _levelKey "Level", level 3 gives "Level 3".
std::string ProjectSettings::GetLevelKey(int level) const { return fmt::format("{} {}", _levelKey, level); }

// A key with no fallback text is returned as it is. The map is filled by Init, so changes to the
// list show only after it runs.
std::string ProjectSettings::GetFallbackLocalizationString(const std::string& key) const {
    auto it = _localizationFallbackMap.find(key);
    return it == _localizationFallbackMap.end() ? key : it->second;
}

void ProjectSettings::AddInterstitialKey() { AddWithNewId(_interstitialKeys); }
void ProjectSettings::AddRewardedKey() { AddWithNewId(_rewardedKeys); }
void ProjectSettings::AddEventTokenKey() { AddWithNewId(_eventTokenKeys); }
void ProjectSettings::AddEventParamKey() { AddWithNewId(_eventParamKeys); }
void ProjectSettings::AddSoftCurrencyKey() { AddWithNewId(_softCurrencyKeys); }

// The type is qualified because the member AttributionSettings hides that name inside the class.
// Both lists are replaced whole; the prefixes stay.
void ProjectSettings::SetupAttributionSettings(const Quenby::AttributionSettings& settings,
                                               std::vector<KeyTokenContainer> eventTokenKeys,
                                               std::vector<KeyContainer> eventParamKeys) {
    AttributionSettings = settings;
    _eventTokenKeys = std::move(eventTokenKeys);
    _eventParamKeys = std::move(eventParamKeys);
}

// The mediation ids and the two ad key lists change together; the event and currency lists are
// left alone.
void ProjectSettings::SetupMediationSettings(const ToolKit::MediationSettings& settings,
                                             std::vector<KeyContainer> rewardedKeys,
                                             std::vector<KeyContainer> interstitialKeys) {
    MediationSettings = settings;
    _rewardedKeys = std::move(rewardedKeys);
    _interstitialKeys = std::move(interstitialKeys);
}

}  // namespace Quenby::ToolKit
