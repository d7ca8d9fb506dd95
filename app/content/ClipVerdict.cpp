#include "app/content/ClipVerdict.h"

#include "app/content/PullProgress.h"

#include <fmt/format.h>

namespace App::Content {
namespace {

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;
constexpr std::uint64_t LargeFileBytes = 100'000'000;
// A sound track this much shorter than the picture is worth a word.
constexpr double SoundGapSeconds = 0.25;

constexpr const char* RowFormat = "{:<6} {:<16} {:>9} {:>9} {:>12} {:>6} {:<6} {}";

// The picture as the game shows it, turned upright.
std::string ShownSize(const Engine::VideoStreamInfo& info) {
    const bool sideways = info.rotation == 90 || info.rotation == 270;
    return fmt::format("{} x {}", sideways ? info.height : info.width, sideways ? info.width : info.height);
}

}  // namespace

ClipVerdict JudgeClip(const Engine::ClipProbe::Result& probe) {
    ClipVerdict verdict;
    if (!probe.Playable()) {
        verdict.errors.push_back("cannot be played: " + probe.error);
        return verdict;
    }
    const auto& info = probe.info;
    const bool sideways = info.rotation == 90 || info.rotation == 270;
    const int shownWidth = sideways ? info.height : info.width;
    const int shownHeight = sideways ? info.width : info.height;
    if (shownWidth > shownHeight)
        verdict.warnings.push_back(fmt::format(
            "landscape ({} x {}): shown as a narrow band across the middle of the portrait screen", shownWidth, shownHeight));
    if (info.rotation != 0)
        verdict.warnings.push_back(fmt::format(
            "stored turned by {} degrees (a phone's display matrix): the game shows it upright, but tools that ignore "
            "the matrix show it turned; re-encode it upright to be safe",
            info.rotation));
    if (static_cast<long long>(shownWidth) * shownHeight > static_cast<long long>(ScreenWidth) * ScreenHeight)
        verdict.warnings.push_back(fmt::format(
            "{} x {} is larger than the {} x {} screen: decoded at full size only to be scaled down", shownWidth,
            shownHeight, ScreenWidth, ScreenHeight));
    if (probe.fileBytes > LargeFileBytes)
        verdict.warnings.push_back(fmt::format("{}: a very large file for players to download", PullProgress::Bytes(probe.fileBytes)));
    if (probe.indexAtEnd)
        verdict.warnings.push_back("its index is at the end of the file: streamed, it plays only from servers that "
                                   "answer range requests; move it to the front (ffmpeg -movflags +faststart)");
    if (probe.soundLength >= 0 && probe.soundLength < info.length - SoundGapSeconds)
        verdict.warnings.push_back(fmt::format("the sound track ends {:.1f} s before the picture: the last {:.1f} s play "
                                               "in silence",
                                               info.length - probe.soundLength, info.length - probe.soundLength));
    return verdict;
}

std::string TableHeading() {
    return fmt::format(fmt::runtime(RowFormat), "level", "file", "duration", "size", "resolution", "fps", "codec", "sound");
}

std::string TableRow(const std::string& level, const std::string& file, const Engine::ClipProbe::Result& probe) {
    if (!probe.Playable())
        return fmt::format("{:<6} {:<16} cannot be played: {}", level, file, probe.error);
    const auto& info = probe.info;
    return fmt::format(fmt::runtime(RowFormat), level, file, fmt::format("{:.1f} s", info.length),
                       PullProgress::Bytes(probe.fileBytes), ShownSize(info),
                       fmt::format("{:.2f}", info.frameRate), probe.codec, probe.hasSound ? "yes" : "no");
}

}  // namespace App::Content
