#pragma once
#include <string>
#include <vector>

namespace Engine::Media {

// FFmpeg's own messages, routed through the game's log instead of standard error.
// Lines at warning level and above become warning lines on the log, written on the main
// thread by Drain(); while a Collector lives on a thread, that thread's lines (every level)
// go to the collector instead, so a failed open can tell in its one error line what the
// library said.
namespace LibraryLog {

// Takes over FFmpeg's log; idempotent, safe from any thread.
void Install();

// Writes the lines queued since the last call to the log as warnings. Main thread only.
void Drain();

struct Line {
    std::string source;  // the library part that wrote it ("http", "tcp", "mov,mp4,m4a,3gp,3g2,mj2")
    int level = 0;       // FFmpeg's level (AV_LOG_ERROR, ...)
    std::string text;    // one line, without the trailing newline
};

// Collects the messages of the thread that made it, for as long as it lives.
class Collector {
public:
    Collector();
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    // The last line at warning level or above, or empty.
    std::string LastProblem() const;

private:
    friend void Add(Line line);
    std::vector<Line> _lines;
    Collector* _outer;
};

}  // namespace LibraryLog
}  // namespace Engine::Media
