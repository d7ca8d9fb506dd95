#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace App::Content {

class PullManifest;

// The folder of level clips inside a resource folder, as the game names it.
extern const char* const ClipFolderName;  // "Balance"

// "Level_3" for level 3: the name the game loads that level's clip by.
std::string LevelName(int level);
// "Level_3.mp4" for level 3.
std::string LevelFileName(int level);

// The clips of a folder as the game counts them: every .mp4 directly inside it.
struct ClipFiles {
    std::map<int, std::filesystem::path> levels;  // by level number, for the names Level_N.mp4
    std::vector<std::filesystem::path> others;    // .mp4 files of any other name
};
ClipFiles ListClips(const std::filesystem::path& clipFolder);

using FolderProblems = std::vector<std::string>;

// After a pull of `count` levels: removes the clips of higher levels (and their manifest
// entries) and returns what else in the folder will stop the game (clips of other names).
FolderProblems RemoveLevelsAfter(const std::filesystem::path& clipFolder, int count, PullManifest& manifest);

}  // namespace App::Content
