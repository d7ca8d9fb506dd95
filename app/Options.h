#pragma once
#include "game/Scripts/Config/BuildType.h"
#include "game/Scripts/Config/LevelMode.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Sdk::Mediation {
struct TestSettings;
}

namespace App {

// Replacements for the ad-mediation stand-in's test settings, to try each ad path by
// hand. Chances 0 to 1, times in unscaled seconds; absent: the packed setting.
struct AdTestOptions {
    std::optional<float> fillChance;
    std::optional<float> loadLatency;
    std::optional<float> loadFailureChance;
    std::optional<float> displayFailureChance;
    std::optional<float> interstitialDisplayTime;
    std::optional<float> rewardedDisplayTime;
    std::optional<float> rewardWatchTime;
    std::optional<float> closableAfter;
    std::optional<bool> autoClose;

    void ApplyTo(Sdk::Mediation::TestSettings& settings) const;
};

// What the command line asked for.
struct Options {
    bool headless = false;
    bool fast = false;
    std::filesystem::path resources;                      // empty: the folder of the build or install
    std::optional<double> quitAfter;                      // seconds of unscaled time since start
    std::filesystem::path prefs;                          // empty: the store in the user's data folder
    std::filesystem::path screenshotDir;                  // empty: no screenshots
    double screenshotEvery = 1;                           // seconds of unscaled time between screenshots
    std::optional<std::array<float, 4>> safeArea;         // x, y, width, height in display pixels, from the bottom left
    bool offline = false;                                 // the network counts as unreachable
    std::optional<Scripts::Config::BuildType> buildType;  // absent: the one the build was configured with
    std::filesystem::path outbox;                         // empty: the attribution outbox in the user's data folder
    std::filesystem::path audioOut;                       // empty: the mixed sound is not recorded
    int decoderThreads = 0;                               // 0: chosen per clip by what it costs to decode
    std::filesystem::path inputScript;                    // empty: no scripted input
    Scripts::Config::LevelMode mode = Scripts::Config::LevelMode::Endless;
    AdTestOptions ads;
};

// Declares the game's options on `parser`; parsing fills `options`, which must outlive it.
// The game's tools add these to their own.
void AddGameOptions(CLI::App& parser, Options& options);

// The game program's command line, filling `options`.
std::unique_ptr<CLI::App> GameCommandLine(Options& options);

// Parses the game program's arguments after its name. Fails with std::invalid_argument
// whose message is one line saying what is wrong; --help and --version leave the defaults.
Options ParseOptions(const std::vector<std::string>& args);

// The game program's --help text.
std::string UsageText();

}  // namespace App
