#pragma once
#include "engine/video/ClipProbe.h"

#include <string>
#include <vector>

namespace App::Content {

// Everything the content tool finds about one probed clip, for `check` and `pull` alike.
struct ClipVerdict {
    std::vector<std::string> errors;    // the game cannot play it to its end
    std::vector<std::string> warnings;  // plays, but looks wrong, costs too much or streams badly
};

// The one place where a clip's findings are gathered.
ClipVerdict JudgeClip(const Engine::ClipProbe::Result& probe);

// One row of the check's table for a probed clip, and the table's heading.
std::string TableHeading();
std::string TableRow(const std::string& level, const std::string& file, const Engine::ClipProbe::Result& probe);

}  // namespace App::Content
