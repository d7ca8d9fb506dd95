#pragma once
#include "app/content/LevelDownload.h"
#include "app/content/PullConform.h"
#include "app/content/PullManifest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace App::Content {

// Where each level of a finished pull ended up.
struct Placement {
    std::vector<int> inPlace;  // its clip is in the folder (new, unchanged or kept)
    std::vector<int> keptOld;  // failed, its older clip plays
    std::vector<int> waiting;  // fetched and checked, held back in the staging folder
    int gap = 0;               // the first failed level without an older clip; 0: none
    int fetched = 0;
    std::vector<std::string> failures;  // "level N: why (link)", in level order
};

// Puts the fetched clips in place, in level order and one whole file at a time, so that
// the folder always plays: a failed level keeps its older clip, and one without an older
// clip holds back every level after it (their checked clips wait for the next pull).
// Records what was placed in `manifest`. A level in `conformed` has its conformed clip put
// in place (or fails with why it could not be conformed).
Placement PlaceLevels(const std::vector<std::unique_ptr<LevelDownload>>& levels,
                      const std::filesystem::path& clipFolder, PullManifest& manifest,
                      const ConformedLevels& conformed);

// A level's record as it will be kept: a clip that the server or its digest says is
// unchanged stays as it was placed (conformed or not).
ManifestEntry RecordOf(const LevelDownload& level, const PullManifest& manifest);

}  // namespace App::Content
