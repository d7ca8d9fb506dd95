#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel {
    Info,
    Warning,
    Error
};

// The platform log: information, warning and error lines, written through spdlog.
namespace Log {
void Write(LogLevel level, std::string_view text);

inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Silences the console (tests, benchmarks); captures still see every line.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every log line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

    // Lines whose text equals `text` exactly.
    int Count(std::string_view text) const;
    // Lines whose text contains `fragment`.
    int CountContaining(std::string_view fragment) const;
    int CountLevel(LogLevel level) const;
    bool Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }
    std::vector<std::string> Texts() const;

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> _lines;
};

}  // namespace Engine
