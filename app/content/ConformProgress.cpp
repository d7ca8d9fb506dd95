/*
 * Turns the state of the jobs into lines of text that TerminalBars draws. Update returns at once
 * off a terminal or within 100 ms of the last drawing; Say resets that time so that the next
 * Update draws again, and Close erases the bars at the end.
 */
#include "app/content/ConformProgress.h"

#include "app/content/ConformJob.h"

#include <fmt/format.h>

#include <algorithm>

namespace App::Content {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto RedrawEvery = std::chrono::milliseconds(100);
constexpr int NameWidth = 24;

// A name of 30 bytes keeps its first 21 and gets three dots, 24 in all.
std::string Shortened(std::string name) {
    if (name.size() > NameWidth) name = name.substr(0, NameWidth - 3) + "...";
    return name;
}

}  // namespace

ConformProgress::ConformProgress(std::FILE* out, bool terminal)
    : _out(out), _terminal(terminal), _bars(out), _start(Clock::now()) {}

void ConformProgress::Update(const std::vector<std::unique_ptr<ConformJob>>& jobs, size_t finished) {
    if (!_terminal) return;
    const auto now = Clock::now();
    if (now - _lastDraw < RedrawEvery) return;
    _lastDraw = now;
    // A width of 100 leaves 52 for the bar; from 58 down it stays at 10.
    const int barWidth = std::max(10, _bars.Width() - NameWidth - 24);
    std::string text;
    // A finished clip counts as 1 and a running one as its fraction: 3 finished and 2 halfway make
    // 4.
    double total = static_cast<double>(finished);
    for (const auto& job : jobs) {
        if (job->Current() != ConformJob::State::Running) continue;
        const double fraction = job->Fraction();
        const double seconds = job->SecondsRunning();
        total += fraction;
        // 30 s at a fraction of 0.25 means 120 s in all, so 90 s left. Near zero the division
        // would swing wildly or fail, so nothing is shown up to 5 %.
        const std::string left = fraction > 0.05 ? TerminalBars::Duration(seconds / fraction - seconds) + " left" : "";
        text += fmt::format("{:<{}} {} {:>3.0f} %  {}\n", Shortened(job->target.filename().string()), NameWidth,
                            TerminalBars::Bar(fraction, barWidth), fraction * 100, left);
    }
    // No jobs gives a full bar instead of a division by zero.
    text += fmt::format("{:<{}} {} {} of {} clips  {}\n", "total", NameWidth,
                        TerminalBars::Bar(jobs.empty() ? 1 : total / jobs.size(), barWidth), finished, jobs.size(),
                        TerminalBars::Duration(std::chrono::duration<double>(now - _start).count()));
    _bars.Draw(text);
}

void ConformProgress::Say(const std::string& line) {
    _bars.Say(line);
    _lastDraw = {};  // the bars come back at the next update
}

void ConformProgress::Close() {
    _bars.Erase();
    std::fflush(_out);
}

}  // namespace App::Content
