/*
 * Checks and stores an event's callback parameters: the list is searched for the key before
 * anything is added, so it never holds the same key twice.
 */
#include "sdk/Attribution/AttributionEvent.h"

#include "sdk/Attribution/SdkLog.h"

#include <algorithm>

namespace Sdk::Attribution {

void AttributionEvent::AddCallbackParameter(const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) {
        SdkLog::Write(LogLevel::Warn, "event {}: callback parameter with an empty key or value ignored", _eventToken);
        return;
    }
    auto it = std::find_if(_callbackParameters.begin(), _callbackParameters.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it != _callbackParameters.end()) {
        SdkLog::Write(LogLevel::Warn, "event {}: callback parameter '{}' replaced", _eventToken, key);
        // The entry keeps its place: a=1, b=2, then a=3 leaves a=3, b=2.
        it->second = value;
        return;
    }
    _callbackParameters.emplace_back(key, value);
}

}  // namespace Sdk::Attribution
