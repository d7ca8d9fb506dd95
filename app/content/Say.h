#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace App::Content {

// One line of a command's report, flushed at once: it may be read while the command runs.
inline void Say(std::FILE* out, const std::string& line) {
    std::fputs((line + "\n").c_str(), out);
    std::fflush(out);
}

// "1 level", "3 levels".
inline std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Level numbers in rising order as "level 3" or "levels 1-3, 5".
inline std::string LevelList(const std::vector<int>& levels) {
    std::string text;
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t end = i;
        while (end + 1 < levels.size() && levels[end + 1] == levels[end] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(levels[i]);
        if (end > i) {
            text += '-';
            text += std::to_string(levels[end]);
        }
        i = end + 1;
    }
    text.insert(0, levels.size() == 1 ? "level " : "levels ");
    return text;
}

}  // namespace App::Content
