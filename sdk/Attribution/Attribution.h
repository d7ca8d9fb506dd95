#pragma once
#include "sdk/Attribution/AttributionConfig.h"
#include "sdk/Attribution/AttributionEvent.h"

#include <filesystem>

namespace Sdk::Attribution {

// The attribution SDK. One session per engine runtime: Start it once with a config,
// then track events; each tracked event is on disk in the outbox before TrackEvent
// returns. The app token never reaches the log whole.
struct Attribution {
    Attribution() = delete;

    // A config without an app token is refused with an error line; a second start is
    // ignored with a warning.
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    // Where the outbox of a session started later on this runtime lives when its config
    // names no file (the program's --outbox option). Ignored with a warning once started.
    static void SetDefaultOutboxFile(std::filesystem::path file);

    // Refused with an error line before Start or without an event token.
    static void TrackEvent(const AttributionEvent& event);

    // The outbox file of the started session (empty before Start).
    static std::filesystem::path OutboxFile();
    // Events waiting in the outbox of the started session.
    static int PendingEvents();
};

}  // namespace Sdk::Attribution
