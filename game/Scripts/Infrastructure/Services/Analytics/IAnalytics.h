#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Scripts::Infrastructure::Services::Analytics {

// An analytics back end. Parameters keep the order in which they were given.
template <typename TParamType>
class IAnalytics {
public:
    using Parameters = std::vector<std::pair<std::string, TParamType>>;

    virtual ~IAnalytics() = default;
    virtual void SetDebugActive(bool isActive) = 0;
    // No parameters (nullopt) is the same as none.
    virtual void TrackEvent(const std::string& place, const std::optional<Parameters>& parameters) = 0;
};

}  // namespace Scripts::Infrastructure::Services::Analytics
