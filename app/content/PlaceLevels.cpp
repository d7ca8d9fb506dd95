#include "app/content/PlaceLevels.h"

#include "app/content/ClipFolder.h"
#include "engine/net/WebUrl.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <fmt/format.h>

#include <map>
#include <optional>

namespace App::Content {
namespace {

using Result = LevelDownload::Result;

// The clip a level puts in place: its conformed one, else the one it fetched; none when
// it has nothing new to place.
std::optional<std::filesystem::path> NewClipOf(const LevelDownload& level, const ConformedLevels& conformed) {
    if (const auto made = conformed.files.find(level.Level()); made != conformed.files.end()) return made->second;
    if (level.State() == Result::Fetched) return level.StagedFile();
    return std::nullopt;
}

std::string FailureOf(const LevelDownload& level, const ConformedLevels& conformed) {
    if (const auto why = conformed.failures.find(level.Level()); why != conformed.failures.end()) return why->second;
    return level.State() == Result::Failed ? level.Failure() : "";
}

// Moves the new clips of the levels before the first gap into the folder in one batch
// (one folder flush); why each that could not be placed was not, by level.
std::map<int, std::string> PlaceNewClips(const std::vector<std::unique_ptr<LevelDownload>>& levels,
                                         const std::filesystem::path& clipFolder, const ConformedLevels& conformed) {
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    std::vector<int> numbers;
    for (const auto& level : levels) {
        std::error_code ec;
        if (!FailureOf(*level, conformed).empty()) {
            if (!std::filesystem::is_regular_file(clipFolder / LevelFileName(level->Level()), ec)) break;
            continue;
        }
        if (const auto clip = NewClipOf(*level, conformed)) {
            files.emplace_back(*clip, LevelName(level->Level()));
            numbers.push_back(level->Level());
        }
    }
    std::map<int, std::string> failures;
    try {
        // A fetched clip's bytes went to disk on its check worker, before it waited; a
        // conformed one's are flushed here.
        Scripts::Utilities::LoaderUtility::CreateVideosInResources(files, conformed.files.empty());
    } catch (const std::exception& e) {
        // Those before the one that failed are in place; it and those after are not.
        std::error_code ec;
        for (size_t i = 0; i < files.size(); ++i)
            if (std::filesystem::exists(files[i].first, ec))
                failures[numbers[i]] = std::string("cannot put it in place: ") + e.what();
    }
    for (const int number : numbers) failures.try_emplace(number);  // placed: no failure
    return failures;
}

}  // namespace

ManifestEntry RecordOf(const LevelDownload& level, const PullManifest& manifest) {
    ManifestEntry entry = level.Entry();
    const ManifestEntry* old = manifest.Find(level.Level());
    if (level.State() == LevelDownload::Result::Unchanged && old && !entry.placedSize)
        entry.placedSize = old->placedSize;
    return entry;
}

Placement PlaceLevels(const std::vector<std::unique_ptr<LevelDownload>>& levels,
                      const std::filesystem::path& clipFolder, PullManifest& manifest,
                      const ConformedLevels& conformed) {
    Placement placement;
    const std::map<int, std::string> placed = PlaceNewClips(levels, clipFolder, conformed);
    for (const auto& download : levels) {
        LevelDownload& level = *download;
        const int number = level.Level();
        std::string failure = FailureOf(level, conformed);
        if (const auto it = placed.find(number); it != placed.end()) {
            if (it->second.empty()) {
                ManifestEntry entry = RecordOf(level, manifest);
                if (const auto made = conformed.files.find(number); made != conformed.files.end()) {
                    std::error_code ec;
                    entry.placedSize = std::filesystem::file_size(clipFolder / LevelFileName(number), ec);
                }
                if (level.State() == Result::Fetched) {
                    level.ForgetWaiting();
                    ++placement.fetched;
                }
                manifest.Set(number, entry);
                placement.inPlace.push_back(number);
                continue;
            }
            failure = it->second;
        }
        if (failure.empty()) {
            if (level.State() == Result::Unchanged) {
                manifest.Set(number, RecordOf(level, manifest));
                placement.inPlace.push_back(number);
            } else {
                placement.waiting.push_back(number);
            }
            continue;
        }
        placement.failures.push_back(
            fmt::format("level {}: {} ({})", number, failure, Engine::WebUrl::Printable(level.Link())));
        std::error_code ec;
        if (placement.gap == 0 && std::filesystem::is_regular_file(clipFolder / LevelFileName(number), ec)) {
            placement.keptOld.push_back(number);
            placement.inPlace.push_back(number);
        } else if (placement.gap == 0) {
            placement.gap = number;
        }
    }
    return placement;
}

}  // namespace App::Content
