/*
 * Turns start and track calls into records in an on-disk queue, with the state attached to the
 * current engine runtime rather than kept in globals. Start fills the session's config and outbox,
 * and the tracking and query calls look that session up without creating one. A tracked event is
 * copied into a record, stamped with environment and UTC time, and handed to the outbox, which
 * numbers it and reports whether it reached the disk. The logging half takes its threshold from
 * the same session.
 */
#include "sdk/Attribution/Attribution.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "sdk/Attribution/Outbox.h"
#include "sdk/Attribution/SdkLog.h"

#include <fmt/chrono.h>

#include <chrono>
#include <memory>
#include <optional>

namespace Sdk::Attribution {
namespace {

// The SDK's state on one runtime.
struct AttributionSession {
    std::optional<AttributionConfig> config;
    std::unique_ptr<Outbox> outbox;
    std::filesystem::path defaultOutbox;  // empty: Outbox::DefaultFile()
    bool saidFull = false;                // "outbox full" is said once a run
};

// Looks without creating, so null means either that no runtime exists or that nothing has attached
// a session to it yet.
AttributionSession* FindSession() {
    return Engine::Runtime::Exists() ? Engine::Runtime::Current().Find<AttributionSession>() : nullptr;
}

// Attaches an empty session on first use. An attached session is not yet a started one:
// SetDefaultOutboxFile comes through here too, and only a filled config marks a start.
AttributionSession& Session() {
    if (AttributionSession* session = FindSession()) return *session;
    return Engine::Runtime::Current().Attach(std::make_unique<AttributionSession>());
}

const char* EnvironmentName(Environment environment) {
    return environment == Environment::Production ? "production" : "sandbox";
}

std::string UtcNow() {
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

}  // namespace

namespace SdkLog {

void Write(LogLevel level, std::string_view text) {
    const AttributionSession* session = FindSession();
    const LogLevel threshold = session && session->config ? session->config->GetLogLevel() : LogLevel::Info;
    // Suppress is tested on its own, so even a line written at that level stays out. Otherwise
    // levels compare as numbers: with the threshold at Info (3), Debug (2) is dropped and Warn (4)
    // passes.
    if (threshold == LogLevel::Suppress || level < threshold) return;
    const std::string line = fmt::format("[Attribution] {}", text);
    if (level >= LogLevel::Error) Engine::Log::Error(line);
    else if (level == LogLevel::Warn) Engine::Log::Warning(line);
    else Engine::Log::Info(line);
}

std::string DescribeToken(const std::string& token, Environment environment) {
    // Four characters of a short token would be most of it.
    constexpr size_t Shown = 4, ShortestShown = 12;
    // A 12-character sandbox token shows its last 4, an 11-character one reads "(hidden)". The
    // length test also keeps the subtraction below from wrapping under zero.
    if (environment != Environment::Sandbox || token.size() < ShortestShown) return "(hidden)";
    return "..." + token.substr(token.size() - Shown);
}

}  // namespace SdkLog

void Attribution::Start(const AttributionConfig& config) {
    AttributionSession& session = Session();
    if (session.config) {
        SdkLog::Write(LogLevel::Warn, "already started; start ignored");
        return;
    }
    // Checked before anything is stored, so a refused start leaves the session unstarted and a
    // later Start with a token can still succeed.
    if (config.AppToken().empty()) {
        SdkLog::Write(LogLevel::Error, "no app token; not started");
        return;
    }
    // Stored before the outbox loads, so that the lines written below already obey the config's
    // log level.
    session.config = config;
    std::filesystem::path file = config.OutboxFile();
    // The config's own file wins, then the session default, then the path in the user's data
    // folder.
    if (file.empty()) file = session.defaultOutbox.empty() ? Outbox::DefaultFile() : session.defaultOutbox;
    session.outbox = std::make_unique<Outbox>(file, config.OutboxCapacity());
    const Outbox::LoadResult loaded = session.outbox->Load();
    // A problem is not always a refusal. An oversized file that was moved aside reports one too,
    // yet later events still go to disk, so the suffix depends on Refused.
    if (!loaded.problem.empty())
        SdkLog::Write(LogLevel::Warn, "outbox {} {}{}", file.string(), loaded.problem,
                      session.outbox->Refused() ? "; events are kept in memory only" : "");
    if (loaded.damaged > 0)
        SdkLog::Write(LogLevel::Warn, "outbox {}: {} damaged or surplus entries dropped", file.string(),
                      loaded.damaged);
    SdkLog::Write(LogLevel::Info, "started: environment {}, app token {}, {} events pending",
                  EnvironmentName(config.GetEnvironment()),
                  SdkLog::DescribeToken(config.AppToken(), config.GetEnvironment()), loaded.kept);
}

void Attribution::SetDefaultOutboxFile(std::filesystem::path file) {
    AttributionSession& session = Session();
    if (session.config) {
        SdkLog::Write(LogLevel::Warn, "already started; outbox file not changed");
        return;
    }
    session.defaultOutbox = std::move(file);
}

bool Attribution::IsStarted() {
    const AttributionSession* session = FindSession();
    return session && session->config;
}

void Attribution::TrackEvent(const AttributionEvent& event) {
    AttributionSession* session = FindSession();
    if (!session || !session->config) {
        SdkLog::Write(LogLevel::Error, "not started; event {} not tracked", event.EventToken());
        return;
    }
    if (event.EventToken().empty()) {
        SdkLog::Write(LogLevel::Error, "event without an event token not tracked");
        return;
    }
    OutboxRecord record;
    record.eventToken = event.EventToken();
    record.callbackId = event.CallbackId();
    record.callbackParameters = event.CallbackParameters();
    record.environment = EnvironmentName(session->config->GetEnvironment());
    record.createdAt = UtcNow();
    for (const auto& [key, value] : record.callbackParameters)
        SdkLog::Write(LogLevel::Verbose, "event {}: callback parameter {} = {}", record.eventToken, key, value);

    // A Start that runs to its end fills both config and outbox, so the config test above also
    // covers this pointer.
    Outbox& outbox = *session->outbox;
    // The record is moved away here, which is why the lines below take the token from the event.
    const Outbox::AppendResult result = outbox.Append(std::move(record));
    if (result.droppedOldest && !session->saidFull) {
        SdkLog::Write(LogLevel::Warn, "outbox full ({} events); from now on each new event drops the oldest",
                      outbox.Capacity());
        session->saidFull = true;
    }
    // Tested before durable, because a refused outbox reports each append as not durable and would
    // otherwise log an error per event for what Start has already told.
    if (outbox.Refused())
        SdkLog::Write(LogLevel::Debug, "tracked event {} in memory ({} pending)", event.EventToken(), outbox.Count());
    else if (!result.durable)
        SdkLog::Write(LogLevel::Error, "event {} kept in memory only: {}", event.EventToken(), result.error);
    else SdkLog::Write(LogLevel::Debug, "tracked event {} ({} pending)", event.EventToken(), outbox.Count());
}

std::filesystem::path Attribution::OutboxFile() {
    const AttributionSession* session = FindSession();
    return session && session->outbox ? session->outbox->File() : std::filesystem::path();
}

// Counts the queue in memory, so events that have not reached the disk are included.
int Attribution::PendingEvents() {
    const AttributionSession* session = FindSession();
    return session && session->outbox ? session->outbox->Count() : 0;
}

}  // namespace Sdk::Attribution
