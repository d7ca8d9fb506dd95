#pragma once
#include "game/Scripts/Infrastructure/Services/Analytics/PluginAnalyticsBase.h"

namespace Quenby::ToolKit {
class ProjectSettings;
}

namespace Scripts::Infrastructure::Services::Analytics {

// Sends events to the attribution SDK under their event token, with string parameters.
class AttributionAnalytics : public PluginAnalyticsBase<std::string> {
public:
    // Starts the SDK with the settings' app token, environment and log level.
    // The settings must outlive the adapter.
    AttributionAnalytics& Init(const Quenby::ToolKit::ProjectSettings& settings);
    bool IsReady() const override { return _isReady; }

protected:
    std::string AnalyticsName() const override { return "ATTRIBUTION"; }
    void TrackEventInternal(const std::string& place, const Parameters& data) override;

private:
    const Quenby::ToolKit::ProjectSettings* _settings = nullptr;
    bool _isReady = false;
};

}  // namespace Scripts::Infrastructure::Services::Analytics
