#include "app/content/PlaceLevels.h"

#include "app/content/ClipFolder.h"
#include "engine/net/WebUrl.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <fmt/format.h>

namespace App::Content {

ManifestEntry RecordOf(const LevelDownload& level, const PullManifest& manifest) {
    ManifestEntry entry = level.Entry();
    const ManifestEntry* old = manifest.Find(level.Level());
    if (level.State() == LevelDownload::Result::Unchanged && old && !entry.placedSize) entry.placedSize = old->placedSize;
    return entry;
}

Placement PlaceLevels(const std::vector<std::unique_ptr<LevelDownload>>& levels, const std::filesystem::path& clipFolder,
                      PullManifest& manifest, const ConformedLevels& conformed) {
    using Result = LevelDownload::Result;
    Placement placement;
    for (const auto& download : levels) {
        LevelDownload& level = *download;
        const int number = level.Level();
        std::string failure = level.State() == Result::Failed ? level.Failure() : "";
        if (const auto why = conformed.failures.find(number); why != conformed.failures.end()) failure = why->second;
        const auto made = conformed.files.find(number);
        if (failure.empty() && placement.gap == 0 && (level.State() == Result::Fetched || made != conformed.files.end())) {
            try {
                ManifestEntry entry = RecordOf(level, manifest);
                if (made != conformed.files.end()) {
                    entry.placedSize = std::filesystem::file_size(made->second);
                    Scripts::Utilities::LoaderUtility::CreateVideoInResources(made->second, LevelName(number));
                } else {
                    Scripts::Utilities::LoaderUtility::CreateVideoInResources(level.StagedFile(), LevelName(number));
                }
                if (level.State() == Result::Fetched) {
                    level.ForgetWaiting();
                    ++placement.fetched;
                }
                manifest.Set(number, entry);
                placement.inPlace.push_back(number);
                continue;
            } catch (const std::exception& e) {
                failure = std::string("cannot put it in place: ") + e.what();
            }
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
