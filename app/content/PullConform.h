#pragma once
#include "app/content/ConformSettings.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace App::Content {

// What `pull --conform` made of the levels it conformed.
struct ConformedLevels {
    std::map<int, std::filesystem::path> files;  // the conformed clip of a level, in the staging folder
    std::map<int, std::string> failures;         // why a level's clip could not be conformed
};

// Conforms each level's clip in `sources` into `staging` (as "Level_N.conformed.mp4"),
// several at a time with the conform's progress on `out`. False when `stop` ended it; the
// sources are only read.
bool ConformLevels(const std::map<int, std::filesystem::path>& sources, const std::filesystem::path& staging,
                   const ConformSettings& settings, std::FILE* out, bool terminal, const std::atomic<bool>& stop,
                   ConformedLevels& made);

}  // namespace App::Content
