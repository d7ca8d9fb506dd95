/*
 * Translates between level numbers and clip file names, and trims a folder to the length of a
 * pulled list. Names are built and recognized with the balance service's own pattern, so both
 * directions agree with what the game loads. ListClips splits a folder into numbered levels and
 * other clips, and RemoveLevelsAfter works from that split, cutting the manifest along with the
 * files.
 */
#include "app/content/ClipFolder.h"

#include "app/content/PullManifest.h"
#include "engine/video/VideoClip.h"
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace App::Content {
namespace {
using Scripts::Infrastructure::Services::Balance::OfflineBalanceService;

// The level of a file the game would load as a level: "Level_" and the number in decimal
// without leading zeros; 0 for any other name.
int LevelOf(const std::string& stem) {
    const std::string prefix = fmt::format(fmt::runtime(OfflineBalanceService::LevelBalancePattern), "");
    // "Level_03" is refused here; read as 3, it would take the place of Level_3 in the map.
    if (!stem.starts_with(prefix) || stem.size() == prefix.size() || stem[prefix.size()] == '0') return 0;
    int level = 0;
    const char* end = stem.data() + stem.size();
    const auto parsed = std::from_chars(stem.data() + prefix.size(), end, level);
    // The whole rest must be the number: "Level_3b" stops at the b, and a number too large for int
    // sets an error, so both give 0.
    return parsed.ec == std::errc() && parsed.ptr == end ? level : 0;
}
}  // namespace

const char* const ClipFolderName = OfflineBalanceService::BalancePath;

std::string LevelName(int level) {
    return fmt::format(fmt::runtime(OfflineBalanceService::LevelBalancePattern), level);
}

std::string LevelFileName(int level) { return LevelName(level) + Engine::VideoClip::Extension; }

ClipFiles ListClips(const std::filesystem::path& clipFolder) {
    ClipFiles clips;
    std::error_code ec;
    // A folder that cannot be opened gives an empty listing, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(clipFolder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != Engine::VideoClip::Extension) continue;
        const int level = LevelOf(entry.path().stem().string());
        // A minus sign parses as well, so Level_-3 arrives as -3 and goes to the others.
        if (level > 0) clips.levels[level] = entry.path();
        else clips.others.push_back(entry.path());
    }
    std::sort(clips.others.begin(), clips.others.end());
    return clips;
}

FolderProblems RemoveLevelsAfter(const std::filesystem::path& clipFolder, int count, PullManifest& manifest) {
    FolderProblems problems;
    const ClipFiles clips = ListClips(clipFolder);
    for (const auto& [level, file] : clips.levels) {
        if (level <= count) continue;
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (ec)
            problems.push_back(
                fmt::format("cannot remove {} (no longer in the list): {}", file.string(), ec.message()));
        else manifest.Remove(level);
    }
    for (const auto& file : clips.others)
        problems.push_back(
            fmt::format("{} is not a level clip, but the game counts every clip in the folder and "
                        "will stop with \"Level {} balance not found\"; rename or remove it",
                        file.string(), count + 1));
    // Walks a copy, since Remove changes the manifest meanwhile. This also reaches entries whose
    // clip was already gone from the folder.
    for (const auto& [level, entry] : std::map(manifest.Levels()))
        if (level > count) manifest.Remove(level);
    return problems;
}

}  // namespace App::Content
