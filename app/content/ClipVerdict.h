#pragma once
#include "app/content/ClipLoudness.h"
#include "engine/video/ClipProbe.h"

#include <filesystem>
#include <optional>

#include <string>
#include <utility>
#include <vector>

namespace App::Content {

// Everything the content tool finds about one probed clip, for `check` and `pull` alike.
struct ClipVerdict {
    std::vector<std::string> errors;    // the game cannot play it to its end
    std::vector<std::string> warnings;  // plays, but looks wrong, costs too much or streams badly
};

// The one place where a clip's findings are gathered.
ClipVerdict JudgeClip(const Engine::ClipProbe::Result& probe);

// The loudness of a clip's sound, measured for the check.
struct MeasuredSound {
    std::optional<Loudness> loudness;  // none without sound or when it could not be measured
    std::string problem;               // why it could not be measured, if it could not

    // Measures the sound of a playable clip that has one; warns in `verdict` when it cannot.
    static MeasuredSound Of(const std::filesystem::path& file, const Engine::ClipProbe::Result& probe,
                            ClipVerdict& verdict);
};

// Warnings for the clips (name, sound) more than 3 LU louder or quieter than the median
// of those with sound.
std::vector<std::string> JudgeLoudness(const std::vector<std::pair<std::string, MeasuredSound>>& clips);

// One row of the check's table for a probed clip, and the table's heading.
std::string TableHeading();
std::string TableRow(const std::string& level, const std::string& file, const Engine::ClipProbe::Result& probe,
                     const MeasuredSound& sound);

}  // namespace App::Content
