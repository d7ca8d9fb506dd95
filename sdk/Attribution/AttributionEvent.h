#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Sdk::Attribution {

// One event to track: its event token, a callback id and callback parameters in the
// order they were added. Adding a key that is already there replaces its value.
class AttributionEvent {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    explicit AttributionEvent(std::string eventToken) : _eventToken(std::move(eventToken)) {}

    const std::string& EventToken() const { return _eventToken; }
    const std::string& CallbackId() const { return _callbackId; }
    void SetCallbackId(std::string id) { _callbackId = std::move(id); }

    // An empty key or value is refused with a warning line.
    void AddCallbackParameter(const std::string& key, const std::string& value);
    const Parameters& CallbackParameters() const { return _callbackParameters; }

private:
    std::string _eventToken;
    std::string _callbackId;
    Parameters _callbackParameters;
};

}  // namespace Sdk::Attribution
