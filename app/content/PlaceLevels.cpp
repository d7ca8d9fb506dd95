#include "app/content/PlaceLevels.h"

#include "app/content/ClipFolder.h"
#include "engine/net/WebUrl.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <fmt/format.h>

namespace App::Content {

Placement PlaceLevels(const std::vector<std::unique_ptr<LevelDownload>>& levels, const std::filesystem::path& clipFolder,
                      PullManifest& manifest) {
    using Result = LevelDownload::Result;
    Placement placement;
    for (const auto& download : levels) {
        LevelDownload& level = *download;
        const int number = level.Level();
        std::string failure = level.State() == Result::Failed ? level.Failure() : "";
        if (level.State() == Result::Fetched && placement.gap == 0) {
            try {
                Scripts::Utilities::LoaderUtility::CreateVideoInResources(level.StagedFile(), LevelName(number));
                level.ForgetWaiting();
                manifest.Set(number, level.Entry());
                ++placement.fetched;
                placement.inPlace.push_back(number);
                continue;
            } catch (const std::exception& e) {
                failure = std::string("cannot put it in place: ") + e.what();
            }
        }
        if (failure.empty()) {
            if (level.State() == Result::Unchanged) {
                manifest.Set(number, level.Entry());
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
