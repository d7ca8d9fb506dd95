#pragma once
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
};

// Parses the arguments after the program name. Fails with std::invalid_argument
// whose message is one line saying what is wrong.
Options ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace App
