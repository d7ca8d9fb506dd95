#pragma once
#include "app/content/TerminalBars.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace App::Content {

class ConformJob;

// What a conform shows while it runs. On a terminal: one bar a clip being made (its
// fraction and the time left) and a total, redrawn in place at most ten times a second;
// finished clips scroll above them. Elsewhere: one plain line a finished clip.
class ConformProgress {
public:
    ConformProgress(std::FILE* out, bool terminal);

    void Update(const std::vector<std::unique_ptr<ConformJob>>& jobs, size_t finished);
    // One line for a finished clip.
    void Say(const std::string& line);
    // Removes the bars before the summary.
    void Close();

private:
    std::FILE* _out;
    bool _terminal;
    TerminalBars _bars;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastDraw{};
};

}  // namespace App::Content
