/*
 * Lets callers report level progress and ad results without knowing the back end; AnalyticsService
 * implements it and leaves both ad methods empty.
 */
#pragma once
#include <string>

namespace Scripts::Infrastructure::Services::Analytics {

// Level events for the attribution SDK.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void AdShown(const std::string& adPlacement) = 0;
    virtual void AdFailed(const std::string& adPlacement) = 0;
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
};

}  // namespace Scripts::Infrastructure::Services::Analytics
