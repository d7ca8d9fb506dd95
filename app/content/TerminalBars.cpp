/*
 * Draw leaves the cursor below the bars and counts their lines, so that the next Draw, Say or
 * Erase can climb back over them.
 */
#include "app/content/TerminalBars.h"

#include <fmt/format.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cmath>

namespace App::Content {

std::string TerminalBars::Bar(double fraction, int width) {
    // Rounds down, so 0.99 of 10 cells fills 9 and only a full fraction fills the last.
    const size_t filled = static_cast<size_t>(std::clamp(fraction, 0.0, 1.0) * width);
    std::string bar(static_cast<size_t>(width) + 2, '-');
    bar.front() = '[';
    bar.back() = ']';
    std::fill_n(bar.begin() + 1, filled, '#');
    return bar;
}

std::string TerminalBars::Duration(double seconds) {
    const long total = std::lround(std::max(0.0, seconds));
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

int TerminalBars::Width() const {
    winsize size{};
    if (::ioctl(::fileno(_out), TIOCGWINSZ, &size) == 0 && size.ws_col >= 40) return size.ws_col;
    return 80;
}

void TerminalBars::Draw(const std::string& text) {
    Erase();
    std::fputs(text.c_str(), _out);
    // Counts newlines, not bars: each bar, the last included, must end in one to be erased later.
    _drawnLines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::fflush(_out);
}

void TerminalBars::Say(const std::string& line) {
    Erase();
    std::fputs((line + "\n").c_str(), _out);
    std::fflush(_out);
}

void TerminalBars::Erase() {
    // Each step moves up a line and clears it; the count ends at 0, so a second Erase writes
    // nothing.
    for (; _drawnLines > 0; --_drawnLines) std::fputs("\x1b[1A\x1b[2K", _out);
}

}  // namespace App::Content
