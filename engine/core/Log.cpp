/*
 * Sends each log line to a coloured stderr logger, unless the console is switched off, and to
 * every live LogCapture. Captures register themselves in the shared state on construction, and
 * Write appends straight to their lines.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace Engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    std::vector<LogCapture*> captures;

    LogState() {
        console = spdlog::stderr_color_mt("video-levels");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

// Built on first use, so logging also works from other static initialisers, and the logger's name
// is registered with spdlog just once.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.consoleEnabled) {
        switch (level) {
            // The text goes in as a finished message, not a format string, so braces in it are
            // printed as they are.
            case LogLevel::Info: state.console->info(text); break;
            case LogLevel::Warning: state.console->warn(text); break;
            case LogLevel::Error: state.console->error(text); break;
        }
    }
    for (LogCapture* capture : state.captures) capture->_lines.push_back({level, std::string(text)});
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }

// The list holds plain pointers, so a capture must leave it before it dies; removal is by value,
// so captures may end in any order.
LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

// An empty fragment is found in every line, so it counts them all.
int LogCapture::CountContaining(std::string_view fragment) const {
    return static_cast<int>(std::count_if(
        _lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& l : _lines) texts.push_back(l.text);
    return texts;
}

}  // namespace Engine
