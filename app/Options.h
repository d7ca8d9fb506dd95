#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool fast = false;
    bool help = false;
    std::filesystem::path resources;        // empty: the folder of the build or install
    std::optional<double> quitAfter;        // seconds of game time
    std::filesystem::path prefs;            // empty: the store in the user's data folder
    std::filesystem::path screenshotDir;    // empty: no screenshots
    double screenshotEvery = 1;             // seconds of unscaled time between screenshots
    std::optional<std::array<float, 4>> safeArea;  // x, y, width, height in display pixels, from the bottom left
};

// Parses the arguments after the program name. Fails with std::invalid_argument
// whose message is one line saying what is wrong.
Options ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace App
