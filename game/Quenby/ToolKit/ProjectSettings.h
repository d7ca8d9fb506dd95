#pragma once
#include "game/Quenby/AttributionSettings.h"
#include "game/Quenby/ToolKit/KeyContainer.h"
#include "game/Quenby/ToolKit/KeyTokenContainer.h"
#include "game/Quenby/ToolKit/LocalizationKeyContainer.h"
#include "game/Quenby/ToolKit/MediationSettings.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class DataFile;
class Resources;
}  // namespace Engine

namespace Quenby::ToolKit {

// The product's settings asset "project_settings": the app name, the two SDKs' settings
// and the keyed lists that game code names by id. Lookups never fail: an id no entry has
// gives the list's first entry, an empty list gives "unknown".
class ProjectSettings {
public:
    static constexpr const char* Extension = ".json";
    static constexpr const char* AssetName = "project_settings";

    // Gives the asset, or null when there is no file to read it from.
    using Loader = std::function<std::shared_ptr<ProjectSettings>()>;

    // The game's start-up says where the asset comes from (the engine's resources, whose
    // cache keeps it), so that the toolkit needs no engine runtime. `file` is the file a
    // null asset is reported as. Forget() drops it again with the loaded asset.
    static void LoadFrom(Loader load, std::filesystem::path file);
    static void Forget();

    // The asset, loaded and initialised on first use. A missing or malformed file, or no
    // LoadFrom yet, fails with an Engine::Error whose message says which.
    static ProjectSettings& I();

    static std::shared_ptr<ProjectSettings> LoadResource(Engine::Resources&, const std::string& path,
                                                         const std::filesystem::path& file);
    // Fails with an Engine::DataError naming `fileName` and the field.
    static std::shared_ptr<ProjectSettings> FromText(const std::string& text, const std::string& fileName);

    // Builds the fallback texts; of two entries with one key the first wins, with a warning.
    void Init();

    std::string GetInterstitialKey(int id) const;
    std::string GetInterstitialToken(int id) const;
    std::string GetRewardedKey(int id) const;
    std::string GetRewardedToken(int id) const;
    std::string GetEventTokenKey(int id) const;
    std::string GetEventToken(int id) const;
    std::string GetEventParamKey(int id) const;
    std::string GetEventParamToken(int id) const;
    std::string GetSoftCurrencyKey(int id) const;
    std::string GetSoftCurrencyToken(int id) const;

    std::string GetFirstTutorialKey() const { return _firstTutorialKey; }
    std::string GetLevelKey(int level) const;
    std::string GetFallbackLocalizationString(const std::string& key) const;

    std::vector<KeyContainer>& GetInterstitialKeys() { return _interstitialKeys; }
    std::vector<KeyContainer>& GetRewardedKeys() { return _rewardedKeys; }
    std::vector<KeyTokenContainer>& GetEventTokenKeys() { return _eventTokenKeys; }
    std::vector<KeyContainer>& GetEventParamKeys() { return _eventParamKeys; }
    std::vector<KeyContainer>& GetSoftCurrencyKeys() { return _softCurrencyKeys; }

    // Editor tooling: append an entry with the lowest free id and empty texts.
    void AddInterstitialKey();
    void AddRewardedKey();
    void AddEventTokenKey();
    void AddEventParamKey();
    void AddSoftCurrencyKey();
    void SetupAttributionSettings(const Quenby::AttributionSettings& settings,
                                  std::vector<KeyTokenContainer> eventTokenKeys,
                                  std::vector<KeyContainer> eventParamKeys);
    void SetupMediationSettings(const ToolKit::MediationSettings& settings, std::vector<KeyContainer> rewardedKeys,
                                std::vector<KeyContainer> interstitialKeys);

    std::string AppName;
    Quenby::AttributionSettings AttributionSettings;
    ToolKit::MediationSettings MediationSettings;

private:
    static std::shared_ptr<ProjectSettings> FromFile(const Engine::DataFile& file);
    friend class ProjectSettingsReader;

    std::vector<KeyContainer> _rewardedKeys;
    std::vector<KeyContainer> _interstitialKeys;
    std::vector<KeyTokenContainer> _eventTokenKeys;
    std::vector<KeyContainer> _eventParamKeys;
    std::vector<KeyContainer> _softCurrencyKeys;
    std::vector<LocalizationKeyContainer> _localizationFallback;
    std::string _rewardedPrefix = "ad_rewarded_";
    std::string _interstitialPrefix = "ad_interstitial_";
    std::string _eventTokenPrefix = "event_token_";
    std::string _eventParamPrefix = "event_param_";
    std::string _softCurrencyPrefix = "soft_";
    std::string _firstTutorialKey = "Tutorial";
    std::string _levelKey = "Level";
    std::map<std::string, std::string> _localizationFallbackMap;

    // The loaded asset; it lives in the runtime's resource cache, so a new runtime loads anew.
    inline static std::weak_ptr<ProjectSettings> _instance;
    inline static Loader _load;
    inline static std::filesystem::path _file;
};

}  // namespace Quenby::ToolKit
