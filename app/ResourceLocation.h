#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

// Where a program finds the game's packed resources when no folder is given: the data
// folder installed beside it (`relative` from the program's own folder, e.g.
// "../share/games/video-levels"), then "games/<name>" under each $XDG_DATA_DIRS entry
// (default "/usr/local/share:/usr/share"). A build folder holds the same layout, so a
// program run from it finds the tree's resources the same way. A folder counts only if it
// holds "project_settings.json".
struct ResourceLocation {
    std::filesystem::path programFolder;  // the folder of the running program
    std::string relative;                 // from programFolder to the data folder
    std::string name;                     // the data folder's name under "games"
    std::optional<std::string> xdgDataDirs;

    // The folders looked at, first first.
    std::vector<std::filesystem::path> Candidates() const;
    // The first candidate that holds resources; fails with std::runtime_error naming every
    // folder looked at.
    std::filesystem::path Find() const;

    // This program's: its folder from /proc/self/exe and the data folder it was built for.
    static ResourceLocation OfThisProgram();
    // The game program's name in the product this build makes ("video-levels" for the
    // sample game); its data folders are named after it.
    static const char* GameProgram();
};

}  // namespace App
