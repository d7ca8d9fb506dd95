/*
 * Turns what is known of a clip into errors, warnings and lines of a table, as text for the caller
 * to print. JudgeClip works from the probe result alone. MeasuredSound::Of then measures the sound
 * and may add a warning to the verdict it is given, so the verdict comes first. JudgeLoudness
 * needs the measurements of the whole folder, because it compares each clip with their median.
 * TableHeading and TableRow share one format string, which keeps their columns in line.
 */
#include "app/content/ClipVerdict.h"

#include "app/content/PortraitScreen.h"
#include "app/content/PullProgress.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace App::Content {
namespace {

constexpr std::uint64_t LargeFileBytes = 100'000'000;
// A sound track this much shorter than the picture is worth a word.
constexpr double SoundGapSeconds = 0.25;

// Compared strictly: with a median of -16 LUFS, a clip at -12.9 is named and one at -13 is not.
constexpr double LoudnessSpread = 3;  // LU from the folder's median

// Passed through fmt::runtime, so the compiler does not match it with its arguments: a column
// added here needs an argument in both TableHeading and TableRow, or formatting throws. The widths
// are minimums, and a longer file name pushes its row to the right.
constexpr const char* RowFormat = "{:<6} {:<16} {:>9} {:>9} {:>12} {:>6} {:<6} {:<5} {:>10} {}";

// The picture as the game shows it, turned upright.
std::string ShownSize(const Engine::VideoStreamInfo& info) {
    // A quarter turn swaps the sides: 1920 x 1080 stored with rotation 90 reads "1080 x 1920". A
    // half turn leaves them as they are.
    const bool sideways = info.rotation == 90 || info.rotation == 270;
    return fmt::format("{} x {}", sideways ? info.height : info.width, sideways ? info.width : info.height);
}

// "?" means the measurement failed, "-" that there was nothing to measure. Silence is caught
// before the figure is formatted, so the gate value of -70 is not shown as a level.
std::string LoudnessText(const MeasuredSound& sound) {
    if (!sound.loudness) return sound.problem.empty() ? "-" : "?";
    if (sound.loudness->Silent()) return "silent";
    return fmt::format("{:.1f} LUFS", sound.loudness->integrated);
}

}  // namespace

ClipVerdict JudgeClip(const Engine::ClipProbe::Result& probe) {
    ClipVerdict verdict;
    // An unplayable clip gets this one error and no warnings, as the checks below rest on the
    // stream details of a clip that opened. Those checks are independent, and one clip can collect
    // several warnings.
    if (!probe.Playable()) {
        verdict.errors.push_back("cannot be played: " + probe.error);
        return verdict;
    }
    const auto& info = probe.info;
    const bool sideways = info.rotation == 90 || info.rotation == 270;
    const int shownWidth = sideways ? info.height : info.width;
    const int shownHeight = sideways ? info.width : info.height;
    if (shownWidth > shownHeight)
        verdict.warnings.push_back(
            fmt::format("landscape ({} x {}): shown as a narrow band across the middle of the portrait screen",
                        shownWidth, shownHeight));
    if (info.rotation != 0)
        verdict.warnings.push_back(fmt::format(
            "stored turned by {} degrees (a phone's display matrix): the game shows it upright, but tools that ignore "
            "the matrix show it turned; re-encode it upright to be safe",
            info.rotation));
    // Compares pixel counts, not sides, and widens before multiplying so that large dimensions
    // cannot overflow an int.
    if (static_cast<long long>(shownWidth) * shownHeight > static_cast<long long>(ScreenWidth) * ScreenHeight)
        verdict.warnings.push_back(
            fmt::format("{} x {} is larger than the {} x {} screen: decoded at full size only to be scaled down",
                        shownWidth, shownHeight, ScreenWidth, ScreenHeight));
    if (probe.fileBytes > LargeFileBytes)
        verdict.warnings.push_back(
            fmt::format("{}: a very large file for players to download", PullProgress::Bytes(probe.fileBytes)));
    if (probe.indexAtEnd)
        verdict.warnings.push_back(
            "its index is at the end of the file: streamed, it plays only from servers that "
            "answer range requests; move it to the front ('conform' does)");
    // A negative soundLength skips the check. With 60 s of picture the limit is 59.75 s: sound of
    // 59.5 s is reported as ending 0.5 s early, sound of 59.8 s is not.
    if (probe.soundLength >= 0 && probe.soundLength < info.length - SoundGapSeconds)
        verdict.warnings.push_back(
            fmt::format("the sound track ends {:.1f} s before the picture: the last {:.1f} s play "
                        "in silence",
                        info.length - probe.soundLength, info.length - probe.soundLength));
    return verdict;
}

MeasuredSound MeasuredSound::Of(const std::filesystem::path& file, const Engine::ClipProbe::Result& probe,
                                ClipVerdict& verdict) {
    MeasuredSound sound;
    if (!probe.Playable() || !probe.hasSound) return sound;
    try {
        sound.loudness = MeasureLoudness(file);
    } catch (const std::exception& e) {
        // The failure stays with this clip, so a caller going through a folder can carry on. The
        // text is kept in `problem` as well, which is how LoudnessText tells a failure from a
        // missing track.
        sound.problem = e.what();
        verdict.warnings.push_back("its sound cannot be measured: " + sound.problem);
    }
    return sound;
}

std::vector<std::string> JudgeLoudness(const std::vector<std::pair<std::string, MeasuredSound>>& clips) {
    std::vector<double> levels;
    // Silent clips stay out of the median, since their -70 would drag it down and make ordinary
    // clips look loud.
    for (const auto& [name, sound] : clips)
        if (sound.loudness && !sound.loudness->Silent()) levels.push_back(sound.loudness->integrated);
    // A single clip is its own median, so there is nothing to compare.
    if (levels.size() < 2) return {};
    std::sort(levels.begin(), levels.end());
    const size_t half = levels.size() / 2;
    // With -20, -16, -14 and -10, `half` is 2 and the median is (-16 + -14) / 2 = -15: the outer
    // two are 5 LU off and get a warning, the inner two are 1 LU off and do not. With three levels
    // it is the middle one, levels[1].
    const double median = levels.size() % 2 ? levels[half] : (levels[half - 1] + levels[half]) / 2;
    std::vector<std::string> warnings;
    for (const auto& [name, sound] : clips) {
        if (!sound.loudness || sound.loudness->Silent()) continue;
        const double off = sound.loudness->integrated - median;
        if (std::abs(off) > LoudnessSpread)
            warnings.push_back(
                fmt::format("{}: {:.1f} LUFS is {:.1f} LU {} than the folder's median of {:.1f} LUFS: "
                            "players will reach for the volume between levels ('conform' evens it out)",
                            name, sound.loudness->integrated, std::abs(off), off > 0 ? "louder" : "quieter", median));
    }
    return warnings;
}

std::string TableHeading() {
    return fmt::format(fmt::runtime(RowFormat), "level", "file", "duration", "size", "resolution", "fps", "codec",
                       "sound", "loudness", "index");
}

std::string TableRow(const std::string& level, const std::string& file, const Engine::ClipProbe::Result& probe,
                     const MeasuredSound& sound) {
    // Level and file keep their column widths, and the error takes the place of the remaining
    // columns.
    if (!probe.Playable()) return fmt::format("{:<6} {:<16} cannot be played: {}", level, file, probe.error);
    const auto& info = probe.info;
    // The figures become strings with their units first, so that the column widths apply to the
    // whole text.
    return fmt::format(fmt::runtime(RowFormat), level, file, fmt::format("{:.1f} s", info.length),
                       PullProgress::Bytes(probe.fileBytes), ShownSize(info), fmt::format("{:.2f}", info.frameRate),
                       probe.codec, probe.hasSound ? "yes" : "no", LoudnessText(sound),
                       probe.indexAtEnd ? "end" : "first");
}

}  // namespace App::Content
