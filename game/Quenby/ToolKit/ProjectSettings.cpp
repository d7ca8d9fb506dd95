/*
 * Fills a ProjectSettings object from a parsed data file and answers lookups by id from it. I()
 * asks the loader given to LoadFrom for the asset on first use, runs Init on it and remembers it
 * only weakly. Both ways of building the object from data meet in FromFile, where the reader fills
 * a fresh object whose in-class defaults stand for whatever the data omits. The id lookups share
 * TextOf, and the prefixed getters put their list's prefix before its result. LoadFrom has to come
 * before I(), and Init before fallback texts can be found.
 */
#include "game/Quenby/ToolKit/ProjectSettings.h"

#include "engine/core/DataFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/Quenby/ToolKit/Extensions/ListExtensions.h"

#include <fmt/format.h>

#include <climits>
#include <optional>

namespace Quenby::ToolKit {

// Reads the asset's fields by the names they are authored under. A field left out keeps
// its default; a field of the wrong shape is an error naming the file and the field.
class ProjectSettingsReader {
public:
    // Appends to the lists without clearing them, so it expects a freshly made object; a second
    // read into the same one would repeat the entries. An error midway leaves the object partly
    // filled, which FromFile tolerates because the object goes away with the exception.
    static void Read(const Engine::DataValue& root, ProjectSettings& settings) {
        root.ExpectObject("an object of settings");
        Text(root, "AppName", settings.AppName);
        // A group that is absent skips its whole block, so the defaults of its fields stand.
        if (const auto attribution = Object(root, "AttributionSettings")) {
            auto& target = settings.AttributionSettings;
            Text(*attribution, "AppToken", target.AppToken);
            target.AttributionEnvironment =
                Number(*attribution, "AttributionEnvironment", target.AttributionEnvironment, 0, 1);
            target.AttributionLogLevel = Number(*attribution, "AttributionLogLevel", target.AttributionLogLevel, 1, 7);
        }
        if (const auto mediation = Object(root, "MediationSettings")) {
            auto& target = settings.MediationSettings;
            Text(*mediation, "SDKKey", target.SDKKey);
            Text(*mediation, "AndroidInterstitialId", target.AndroidInterstitialId);
            Text(*mediation, "AndroidBannerId", target.AndroidBannerId);
            Text(*mediation, "AndroidRewardedId", target.AndroidRewardedId);
            Text(*mediation, "IOSInterstitialId", target.IOSInterstitialId);
            Text(*mediation, "IOSBannerId", target.IOSBannerId);
            Text(*mediation, "IOSRewardedId", target.IOSRewardedId);
        }
        Keys(root, "rewardedKeys", settings._rewardedKeys);
        Keys(root, "interstitialKeys", settings._interstitialKeys);
        Keys(root, "eventParamKeys", settings._eventParamKeys);
        Keys(root, "softCurrencyKeys", settings._softCurrencyKeys);
        // These entries carry a token beside the key, so they need their own reader where the
        // plain lists share Keys.
        ForEach(root, "eventTokenKeys", [&](const Engine::DataValue& item) {
            KeyTokenContainer entry;
            entry.id = Number(item, "id", 0, INT_MIN, INT_MAX);
            Text(item, "key", entry.key);
            Text(item, "token", entry.token);
            settings._eventTokenKeys.push_back(std::move(entry));
        });
        ForEach(root, "localizationFallback", [&](const Engine::DataValue& item) {
            LocalizationKeyContainer entry;
            Text(item, "key", entry.key);
            Text(item, "fallbackValue", entry.fallbackValue);
            settings._localizationFallback.push_back(std::move(entry));
        });
        // Each member already holds its default here and passes it on as the fallback: without
        // "rewardedPrefix" the prefix stays "ad_rewarded_".
        Text(root, "rewardedPrefix", settings._rewardedPrefix);
        Text(root, "interstitialPrefix", settings._interstitialPrefix);
        Text(root, "eventTokenPrefix", settings._eventTokenPrefix);
        Text(root, "eventParamPrefix", settings._eventParamPrefix);
        Text(root, "softCurrencyPrefix", settings._softCurrencyPrefix);
        Text(root, "firstTutorialKey", settings._firstTutorialKey);
        Text(root, "levelKey", settings._levelKey);
    }

private:
    // Tells an absent group (an empty optional, not an error) from one that is present but is not
    // an object, which ExpectObject checks.
    static std::optional<Engine::DataValue> Object(const Engine::DataValue& root, const char* key) {
        auto value = root.Find(key);
        if (value) value->ExpectObject();
        return value;
    }

    // The current content of `out` doubles as the fallback, so an absent key leaves it as it was.
    static void Text(const Engine::DataValue& record, const char* key, std::string& out) {
        out = record.Get<std::string>(key, out);
    }

    // The bounds are checked as long long before narrowing. Callers must pass bounds that fit an
    // int, as INT_MIN to INT_MAX does, or the cast could change the value. The fallback itself is
    // not checked against them.
    static int Number(const Engine::DataValue& record, const char* key, int fallback, long long min, long long max) {
        const auto value = record.Find(key);
        return value ? static_cast<int>(value->Within<long long>(min, max)) : fallback;
    }

    // An absent list reads as an empty one. Items are visited in file order, which matters beyond
    // tidiness: the first one becomes the answer for unknown ids in TextOf.
    template <typename F>
    static void ForEach(const Engine::DataValue& root, const char* key, F&& read) {
        const auto list = root.Find(key);
        if (!list) return;
        for (std::size_t i = 0; i < list->Size(); ++i) {
            const Engine::DataValue item = (*list)[i];
            // Checked before `read`, which looks fields up by name and so needs an object.
            item.ExpectObject();
            read(item);
        }
    }

    // An entry without an id gets 0, and repeated ids are kept as they come, with no check here.
    static void Keys(const Engine::DataValue& root, const char* key, std::vector<KeyContainer>& list) {
        ForEach(root, key, [&](const Engine::DataValue& item) {
            KeyContainer entry;
            entry.id = Number(item, "id", 0, INT_MIN, INT_MAX);
            Text(item, "key", entry.key);
            list.push_back(std::move(entry));
        });
    }
};

namespace {

constexpr const char* Unknown = "unknown";

// The text of the entry with that id, else of the list's first entry; "unknown" for an
// empty list.
template <typename TEntry>
std::string TextOf(const std::vector<TEntry>& list, int id, std::string TEntry::*text = &TEntry::key) {
    // Must come first, since front() on an empty vector is undefined. With the default prefix,
    // GetRewardedKey on an empty list gives "ad_rewarded_unknown".
    if (list.empty()) return Unknown;
    const TEntry* entry = ListExtensions::FindById(list, id);
    // With entries 3 and 5 in that order, id 5 gives the second text and id 9 gives the text of
    // entry 3. `text` picks the member to return, the key unless the caller names another.
    return (entry ? *entry : list.front()).*text;
}

// The entry type must be constructible from an id alone. Appending may reallocate the vector, so
// references to entries taken earlier through the list getters must not be used afterwards.
template <typename TEntry>
void AddWithNewId(std::vector<TEntry>& list) {
    list.emplace_back(ListExtensions::FindNewId(list, 0));
}

}  // namespace

void ProjectSettings::LoadFrom(Loader load, std::filesystem::path file) {
    // Dropping the remembered asset makes the next I() use the new loader even while the old asset
    // is still alive elsewhere.
    _instance.reset();
    _load = std::move(load);
    _file = std::move(file);
}

// Only the weak reference goes, so the asset lives on while another owner holds it. From here I()
// throws until LoadFrom is called again.
void ProjectSettings::Forget() {
    _instance.reset();
    _load = nullptr;
    _file.clear();
}

// The returned reference does not keep the asset alive: both shared pointers in here end with the
// call. The loader's side must hold its own, otherwise the reference would dangle at once and each
// call would load anew.
ProjectSettings& ProjectSettings::I() {
    if (auto instance = _instance.lock()) return *instance;
    if (!_load) throw Engine::Error("cannot load project settings: the game has not said where they are");
    std::shared_ptr<ProjectSettings> loaded;
    try {
        loaded = _load();
    } catch (const Engine::Error& e) {
        throw Engine::Error(fmt::format("cannot load project settings: {}", e.what()));
    }
    if (!loaded) throw Engine::Error(fmt::format("cannot load project settings: {} not found", _file.string()));
    // Init runs before the asset is remembered, so a later call cannot find one without its
    // fallback map.
    loaded->Init();
    _instance = loaded;
    return *loaded;
}

// Leaves Init to I(), as FromText does; until it runs, GetFallbackLocalizationString returns the
// key it was given.
std::shared_ptr<ProjectSettings> ProjectSettings::LoadResource(Engine::Resources&, const std::string&,
                                                               const std::filesystem::path& file) {
    return FromFile(Engine::DataFile::Load(file));
}

std::shared_ptr<ProjectSettings> ProjectSettings::FromText(const std::string& text, const std::string& fileName) {
    return FromFile(Engine::DataFile::Parse(text, fileName));
}

std::shared_ptr<ProjectSettings> ProjectSettings::FromFile(const Engine::DataFile& file) {
    auto settings = std::make_shared<ProjectSettings>();
    ProjectSettingsReader::Read(file.Root(), *settings);
    return settings;
}

void ProjectSettings::Init() {
    // Clearing first lets Init run again after the entries change without warning about its own
    // earlier results.
    _localizationFallbackMap.clear();
    for (const auto& entry : _localizationFallback) {
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed: "ok" given as "OK" and then "Okay" stays "OK".
        if (!_localizationFallbackMap.emplace(entry.key, entry.fallbackValue).second)
            Engine::Log::Warning("project settings: fallback text for '{}' given twice; the first is kept", entry.key);
    }
}

std::string ProjectSettings::GetInterstitialKey(int id) const {
    return _interstitialPrefix + TextOf(_interstitialKeys, id);
}
std::string ProjectSettings::GetInterstitialToken(int id) const { return TextOf(_interstitialKeys, id); }
std::string ProjectSettings::GetRewardedKey(int id) const { return _rewardedPrefix + TextOf(_rewardedKeys, id); }
std::string ProjectSettings::GetRewardedToken(int id) const { return TextOf(_rewardedKeys, id); }
std::string ProjectSettings::GetEventTokenKey(int id) const { return _eventTokenPrefix + TextOf(_eventTokenKeys, id); }
// The one lookup that returns the entry's token; the other getters named for a token return the
// bare key without the prefix.
std::string ProjectSettings::GetEventToken(int id) const {
    return TextOf(_eventTokenKeys, id, &KeyTokenContainer::token);
}
std::string ProjectSettings::GetEventParamKey(int id) const { return _eventParamPrefix + TextOf(_eventParamKeys, id); }
std::string ProjectSettings::GetEventParamToken(int id) const { return TextOf(_eventParamKeys, id); }
std::string ProjectSettings::GetSoftCurrencyKey(int id) const {
    return _softCurrencyPrefix + TextOf(_softCurrencyKeys, id);
}
std::string ProjectSettings::GetSoftCurrencyToken(int id) const { return TextOf(_softCurrencyKeys, id); }

// With the default level key, level 12 gives "Level 12".
std::string ProjectSettings::GetLevelKey(int level) const { return fmt::format("{} {}", _levelKey, level); }

std::string ProjectSettings::GetFallbackLocalizationString(const std::string& key) const {
    auto it = _localizationFallbackMap.find(key);
    // A key without a fallback comes back unchanged, so the caller still has some text to show.
    return it == _localizationFallbackMap.end() ? key : it->second;
}

void ProjectSettings::AddInterstitialKey() { AddWithNewId(_interstitialKeys); }
void ProjectSettings::AddRewardedKey() { AddWithNewId(_rewardedKeys); }
void ProjectSettings::AddEventTokenKey() { AddWithNewId(_eventTokenKeys); }
void ProjectSettings::AddEventParamKey() { AddWithNewId(_eventParamKeys); }
void ProjectSettings::AddSoftCurrencyKey() { AddWithNewId(_softCurrencyKeys); }

// Replaces both lists whole instead of merging; the prefixes and the remaining lists stay as they
// are. The parameter type is qualified because inside the class the plain name means the member.
void ProjectSettings::SetupAttributionSettings(const Quenby::AttributionSettings& settings,
                                               std::vector<KeyTokenContainer> eventTokenKeys,
                                               std::vector<KeyContainer> eventParamKeys) {
    AttributionSettings = settings;
    _eventTokenKeys = std::move(eventTokenKeys);
    _eventParamKeys = std::move(eventParamKeys);
}

void ProjectSettings::SetupMediationSettings(const ToolKit::MediationSettings& settings,
                                             std::vector<KeyContainer> rewardedKeys,
                                             std::vector<KeyContainer> interstitialKeys) {
    MediationSettings = settings;
    _rewardedKeys = std::move(rewardedKeys);
    _interstitialKeys = std::move(interstitialKeys);
}

}  // namespace Quenby::ToolKit
