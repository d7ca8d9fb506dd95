#pragma once
#include "engine/video/ClipProbe.h"

#include <string>
#include <vector>

namespace App::Content {

// What a probed clip will look like in the game's 1080 x 1920 portrait screen.
struct ClipVerdict {
    std::vector<std::string> warnings;  // plays, but looks wrong or costs too much
};

ClipVerdict JudgeClip(const Engine::ClipProbe::Result& probe);

// One row of the check's table for a probed clip, and the table's heading.
std::string TableHeading();
std::string TableRow(const std::string& level, const std::string& file, const Engine::ClipProbe::Result& probe);

}  // namespace App::Content
