#pragma once
#include <cstdio>
#include <string>

namespace App::Content {

// One line of a command's report, flushed at once: it may be read while the command runs.
inline void Say(std::FILE* out, const std::string& line) {
    std::fputs((line + "\n").c_str(), out);
    std::fflush(out);
}

}  // namespace App::Content
