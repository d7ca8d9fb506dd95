/*
 * Keeps the counts of a pull and turns them into bars and lines. Update draws the running
 * downloads from their current numbers, while Finished adds a level's bytes to a lasting sum. The
 * total is that sum plus the running bytes, so a level passed to Finished must be gone from the
 * list given to the next Update, or it counts twice.
 */
#include "app/content/PullProgress.h"

#include "app/content/LevelDownload.h"
#include "app/content/Say.h"

#include <fmt/format.h>

#include <algorithm>

namespace App::Content {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto RedrawEvery = std::chrono::milliseconds(100);

}  // namespace

PullProgress::PullProgress(std::FILE* out, bool terminal, int levels)
    : _out(out), _terminal(terminal), _levels(levels), _bars(out), _start(Clock::now()) {}

// Decimal units: 999 gives "999 B", 1500 gives "1.5 kB". The unit is chosen before rounding, so
// 999,999 gives "1000.0 kB".
std::string PullProgress::Bytes(std::uint64_t bytes) {
    if (bytes < 1000) return fmt::format("{} B", bytes);
    if (bytes < 1000 * 1000) return fmt::format("{:.1f} kB", bytes / 1e3);
    if (bytes < 1000ull * 1000 * 1000) return fmt::format("{:.1f} MB", bytes / 1e6);
    return fmt::format("{:.2f} GB", bytes / 1e9);
}

void PullProgress::Update(const std::vector<const LevelDownload*>& running) {
    if (!_terminal) return;
    const auto now = Clock::now();
    if (now - _lastDraw < RedrawEvery) return;
    _lastDraw = now;

    const int width = _bars.Width();
    // A width of 100 gives bars of 38; at 72 or less they stay at 10.
    const int barWidth = std::max(10, width - 62);
    std::string text;
    std::uint64_t runningBytes = 0;
    for (const LevelDownload* level : running) {
        auto seen = std::find_if(_startedAt.begin(), _startedAt.end(),
                                 [&](const auto& s) { return s.first == level->Level(); });
        // The clock of a level starts at the first draw that shows it. That draw has no elapsed
        // time, so its rate is 0 and no time left is shown.
        if (seen == _startedAt.end()) seen = _startedAt.insert(_startedAt.end(), {level->Level(), now});
        const double seconds = std::chrono::duration<double>(now - seen->second).count();
        const double rate = seconds > 0 ? level->BytesTransferred() / seconds : 0;
        const std::int64_t total = level->BytesTotal();
        const std::uint64_t done = level->BytesDone();
        runningBytes += level->BytesTransferred();
        // With 10 MB in total, 4 MB done and 2 MB/s, 3 seconds are left. The rate is an average
        // since the level was first drawn. A negative total means the size is unknown: the bar
        // stays empty and "?" stands for the size.
        const std::string left = !level->Transferring() ? "checking"
                                 : total > 0 && rate > 0
                                     ? TerminalBars::Duration((total - static_cast<double>(done)) / rate) + " left"
                                     : "";
        text += fmt::format("level {:<4} {} {:>9} / {:<9} {:>9}/s  {}\n", level->Level(),
                            TerminalBars::Bar(total > 0 ? static_cast<double>(done) / total : 0, barWidth), Bytes(done),
                            total >= 0 ? Bytes(static_cast<std::uint64_t>(total)) : "?",
                            Bytes(static_cast<std::uint64_t>(rate)), left);
    }
    const double elapsed = std::chrono::duration<double>(now - _start).count();
    const std::uint64_t all = _finishedBytes + runningBytes;
    // This bar counts levels, not bytes: 3 of 12 fill a quarter. Without levels it is full, which
    // also avoids dividing by zero.
    text += fmt::format("total      {} {} of {} levels  {:>9}  {:>9}/s  {}\n",
                        TerminalBars::Bar(_levels ? double(_finished) / _levels : 1, barWidth), _finished, _levels,
                        Bytes(all), Bytes(elapsed > 0 ? static_cast<std::uint64_t>(all / elapsed) : 0),
                        TerminalBars::Duration(elapsed));
    _bars.Draw(text);
}

void PullProgress::Finished(const LevelDownload& level) {
    ++_finished;
    // Failed levels count here too, as their bytes were transferred all the same.
    _finishedBytes += level.BytesTransferred();
    std::string line;
    switch (level.State()) {
        case LevelDownload::Result::Fetched:
            line =
                fmt::format("level {}: fetched {}{}", level.Level(), Bytes(level.Entry().size),
                            level.Resumes() > 0 ? fmt::format(" (resumed {})", Counted(level.Resumes(), "time")) : "");
            break;
        case LevelDownload::Result::Unchanged: line = fmt::format("level {}: unchanged", level.Level()); break;
        case LevelDownload::Result::Failed:
            line = fmt::format("level {}: failed: {}", level.Level(), level.Failure());
            break;
        default: return;
    }
    _bars.Say(line);
    // Clearing the time of the last draw lets the next Update past the 100 ms limit.
    if (_terminal) _lastDraw = {};  // the bars come back at the next update
}

void PullProgress::Close() {
    _bars.Erase();
    std::fflush(_out);
}

}  // namespace App::Content
