#pragma once
#include "game/Scripts/Config/BuildType.h"
#include "game/Scripts/Config/LevelMode.h"

#include <optional>
#include <string>

namespace Scripts::Config {

// The game's build configuration. The build type is compiled in (the CMake option
// VL_BUILD_TYPE); the level list's address is a setting of the packed "config" document.
class Settings {
public:
    Settings() = delete;

#if defined(VL_BUILD_TYPE_DownloadVideosOnStart)
    static constexpr Config::BuildType BuildType = Config::BuildType::DownloadVideosOnStart;
#else
    static constexpr Config::BuildType BuildType = Config::BuildType::GetVideosFromResources;
#endif
    static constexpr int CoinsAdd = 100;             // coins for a won level
    static constexpr int InterstitialInterval = 10;  // seconds between interstitial offers

    // The share link of the level-list spreadsheet: the value set last, else the config
    // document's "ConfigUrl", else DefaultConfigUrl.
    static std::string ConfigUrl();
    static void SetConfigUrl(std::string url) { _configUrl = std::move(url); }

    static constexpr const char* DefaultConfigUrl =
        "https://docs.google.com/spreadsheets/d/1VideoLevelsLevelListDocument/edit?usp=sharing";

    // The mode the level loader enters; Endless unless the program was told otherwise.
    static Config::LevelMode LevelMode() { return _levelMode; }
    static void SetLevelMode(Config::LevelMode mode) { _levelMode = mode; }

    // Through Scripts::ResetProcessState: forget the set values.
    static void ResetForTests() {
        _configUrl.reset();
        _levelMode = Config::LevelMode::Endless;
    }

private:
    inline static std::optional<std::string> _configUrl;
    inline static Config::LevelMode _levelMode = Config::LevelMode::Endless;
};

}  // namespace Scripts::Config
