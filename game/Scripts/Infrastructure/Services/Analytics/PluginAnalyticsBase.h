/*
 * Gives each analytics back end the same entry point: TrackEvent settles the parameters, logs them
 * if debugging is on, then calls the derived class's TrackEventInternal.
 */
#pragma once
#include "engine/core/Log.h"
#include "game/Scripts/Infrastructure/Services/Analytics/IAnalytics.h"

#include <fmt/format.h>

namespace Scripts::Infrastructure::Services::Analytics {

// Common part of analytics back ends: the debug line of each event, then the back end's own tracking.
template <typename TParamType>
class PluginAnalyticsBase : public IAnalytics<TParamType> {
public:
    using typename IAnalytics<TParamType>::Parameters;

    void SetDebugActive(bool isActive) override { _isDebugActive = isActive; }

    void TrackEvent(const std::string& placement, const std::optional<Parameters>& data) override {
        // After this a back end cannot tell nullopt from an empty list.
        const Parameters parameters = data.value_or(Parameters{});
        if (_isDebugActive) {
            // For the name "ATTRIBUTION", placement "abc" and the pair ("level", "3") the line is
            // "[ATTRIBUTION] Log: Event: abc - level: 3".
            std::string line = fmt::format("[{}] Log: Event: {}", AnalyticsName(), placement);
            for (const auto& [key, value] : parameters) line += fmt::format(" - {0}: {1}", key, value);
            Engine::Log::Info(line);
        }
        TrackEventInternal(placement, parameters);
    }

    // TrackEvent does not consult this; an event is handed on either way.
    virtual bool IsReady() const = 0;

protected:
    virtual std::string AnalyticsName() const = 0;
    virtual void TrackEventInternal(const std::string& place, const Parameters& data) = 0;

private:
    bool _isDebugActive = false;
};

}  // namespace Scripts::Infrastructure::Services::Analytics
