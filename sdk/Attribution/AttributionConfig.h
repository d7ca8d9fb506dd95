#pragma once
#include <filesystem>
#include <string>

namespace Sdk::Attribution {

enum class Environment {
    Sandbox = 0,
    Production = 1
};

// Lines at or above the chosen level are written; Suppress writes none.
enum class LogLevel {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};

inline constexpr int DefaultOutboxCapacity = 1000;

// What Start needs: the app token and environment, the log level, and where the outbox
// file lives (empty: the default file in the user's data directory).
class AttributionConfig {
public:
    AttributionConfig(std::string appToken, Environment environment)
        : _appToken(std::move(appToken)), _environment(environment) {}

    const std::string& AppToken() const { return _appToken; }
    Environment GetEnvironment() const { return _environment; }

    LogLevel GetLogLevel() const { return _logLevel; }
    void SetLogLevel(LogLevel level) { _logLevel = level; }

    const std::filesystem::path& OutboxFile() const { return _outboxFile; }
    void SetOutboxFile(std::filesystem::path file) { _outboxFile = std::move(file); }
    // Events the outbox keeps at most; the oldest goes when it is full.
    int OutboxCapacity() const { return _outboxCapacity; }
    void SetOutboxCapacity(int events) { _outboxCapacity = events; }

private:
    std::string _appToken;
    Environment _environment;
    LogLevel _logLevel = LogLevel::Info;
    std::filesystem::path _outboxFile;
    int _outboxCapacity = DefaultOutboxCapacity;
};

}  // namespace Sdk::Attribution
