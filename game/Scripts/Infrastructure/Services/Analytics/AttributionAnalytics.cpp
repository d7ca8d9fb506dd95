/*
 * Starts the attribution SDK from the project settings and sends it one event per tracked call.
 * Init completes the configuration, log level included, before Start, and only then reports ready.
 * TrackEventInternal is reached through the base class's TrackEvent, which has already turned
 * missing parameters into an empty list.
 */
#include "game/Scripts/Infrastructure/Services/Analytics/AttributionAnalytics.h"

#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "sdk/Attribution/Attribution.h"

namespace Scripts::Infrastructure::Services::Analytics {

AttributionAnalytics& AttributionAnalytics::Init(const Quenby::ToolKit::ProjectSettings& settings) {
    _settings = &settings;
    const Quenby::AttributionSettings& attribution = settings.AttributionSettings;
    // The settings reader keeps both numbers inside the SDK's ranges.
    Sdk::Attribution::AttributionConfig config(
        attribution.AppToken, static_cast<Sdk::Attribution::Environment>(attribution.AttributionEnvironment));
    config.SetLogLevel(static_cast<Sdk::Attribution::LogLevel>(attribution.AttributionLogLevel));
    Sdk::Attribution::Attribution::Start(config);
    _isReady = true;
    return *this;
}

void AttributionAnalytics::TrackEventInternal(const std::string& place, const Parameters& data) {
    Sdk::Attribution::AttributionEvent event(place);
    // The event token serves as the callback id too, so both carry the same text.
    event.SetCallbackId(place);
    for (const auto& [key, value] : data) event.AddCallbackParameter(key, value);
    Sdk::Attribution::Attribution::TrackEvent(event);
}

}  // namespace Scripts::Infrastructure::Services::Analytics
