#include "app/content/PullProgress.h"

#include "app/content/LevelDownload.h"
#include "app/content/Say.h"

#include <fmt/format.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace App::Content {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto RedrawEvery = std::chrono::milliseconds(100);

int TerminalWidth(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col >= 40) return size.ws_col;
    return 80;
}

std::string Duration(double seconds) {
    const long total = std::lround(std::max(0.0, seconds));
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

}  // namespace

PullProgress::PullProgress(std::FILE* out, bool terminal, int levels)
    : _out(out), _terminal(terminal), _levels(levels), _start(Clock::now()) {}

std::string PullProgress::Bytes(std::uint64_t bytes) {
    if (bytes < 1000) return fmt::format("{} B", bytes);
    if (bytes < 1000 * 1000) return fmt::format("{:.1f} kB", bytes / 1e3);
    if (bytes < 1000ull * 1000 * 1000) return fmt::format("{:.1f} MB", bytes / 1e6);
    return fmt::format("{:.2f} GB", bytes / 1e9);
}

std::string PullProgress::Bar(double fraction, int width) const {
    const size_t filled = static_cast<size_t>(std::clamp(fraction, 0.0, 1.0) * width);
    std::string bar(static_cast<size_t>(width) + 2, '-');
    bar.front() = '[';
    bar.back() = ']';
    std::fill_n(bar.begin() + 1, filled, '#');
    return bar;
}

void PullProgress::Erase() {
    for (; _drawnLines > 0; --_drawnLines) std::fputs("\x1b[1A\x1b[2K", _out);
}

void PullProgress::Update(const std::vector<const LevelDownload*>& running) {
    if (!_terminal) return;
    const auto now = Clock::now();
    if (now - _lastDraw < RedrawEvery) return;
    _lastDraw = now;

    const int width = TerminalWidth(_out);
    const int barWidth = std::max(10, width - 62);
    std::string text;
    std::uint64_t runningBytes = 0;
    for (const LevelDownload* level : running) {
        auto seen = std::find_if(_startedAt.begin(), _startedAt.end(), [&](const auto& s) { return s.first == level->Level(); });
        if (seen == _startedAt.end()) seen = _startedAt.insert(_startedAt.end(), {level->Level(), now});
        const double seconds = std::chrono::duration<double>(now - seen->second).count();
        const double rate = seconds > 0 ? level->BytesTransferred() / seconds : 0;
        const std::int64_t total = level->BytesTotal();
        const std::uint64_t done = level->BytesDone();
        runningBytes += level->BytesTransferred();
        const std::string left = !level->Transferring()         ? "checking"
                                 : total > 0 && rate > 0 ? Duration((total - static_cast<double>(done)) / rate) + " left"
                                                         : "";
        text += fmt::format("level {:<4} {} {:>9} / {:<9} {:>9}/s  {}\n", level->Level(),
                            Bar(total > 0 ? static_cast<double>(done) / total : 0, barWidth), Bytes(done),
                            total >= 0 ? Bytes(static_cast<std::uint64_t>(total)) : "?", Bytes(static_cast<std::uint64_t>(rate)), left);
    }
    const double elapsed = std::chrono::duration<double>(now - _start).count();
    const std::uint64_t all = _finishedBytes + runningBytes;
    text += fmt::format("total      {} {} of {} levels  {:>9}  {:>9}/s  {}\n", Bar(_levels ? double(_finished) / _levels : 1, barWidth),
                        _finished, _levels, Bytes(all), Bytes(elapsed > 0 ? static_cast<std::uint64_t>(all / elapsed) : 0),
                        Duration(elapsed));
    Erase();
    std::fputs(text.c_str(), _out);
    _drawnLines = static_cast<int>(running.size()) + 1;
    std::fflush(_out);
}

void PullProgress::Finished(const LevelDownload& level) {
    ++_finished;
    _finishedBytes += level.BytesTransferred();
    std::string line;
    switch (level.State()) {
        case LevelDownload::Result::Fetched:
            line = fmt::format("level {}: fetched {}{}", level.Level(), Bytes(level.Entry().size),
                               level.Resumes() > 0 ? fmt::format(" (resumed {})", Counted(level.Resumes(), "time")) : "");
            break;
        case LevelDownload::Result::Unchanged: line = fmt::format("level {}: unchanged", level.Level()); break;
        case LevelDownload::Result::Failed: line = fmt::format("level {}: failed: {}", level.Level(), level.Failure()); break;
        default: return;
    }
    if (_terminal) Erase();
    std::fputs((line + "\n").c_str(), _out);
    if (_terminal) _lastDraw = {};  // the bars come back at the next update
    std::fflush(_out);
}

void PullProgress::Close() {
    if (_terminal) Erase();
    std::fflush(_out);
}

}  // namespace App::Content
