#pragma once
#include "app/content/TerminalBars.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace App::Content {

class LevelDownload;

// What a pull shows while it runs. On a terminal: one bar a running download (bytes,
// rate, time left) and a total, redrawn in place at most ten times a second; finished
// levels scroll above them. Elsewhere (a log, a pipe): one plain line a finished level.
class PullProgress {
public:
    PullProgress(std::FILE* out, bool terminal, int levels);

    // Redraws the bars; the running downloads in level order.
    void Update(const std::vector<const LevelDownload*>& running);
    // One line for a level that has finished, whatever the outcome.
    void Finished(const LevelDownload& level);
    // Removes the bars before the summary.
    void Close();

    static std::string Bytes(std::uint64_t bytes);  // "2.0 MB"

private:
    std::FILE* _out;
    bool _terminal;
    int _levels;
    int _finished = 0;
    std::uint64_t _finishedBytes = 0;
    TerminalBars _bars;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastDraw{};
    std::vector<std::pair<int, std::chrono::steady_clock::time_point>> _startedAt;  // level, first seen running
};

}  // namespace App::Content
