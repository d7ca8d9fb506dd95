#pragma once
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <string>

namespace Scripts::Infrastructure::Services::Ads {

// An ad back end as the ads service drives it.
class IAds {
public:
    virtual ~IAds() = default;

    // True when the interstitial was shown and closed.
    virtual Engine::Task<bool> ShowInterstitial(std::string place, Engine::CancellationToken token) = 0;
    // True when the rewarded ad granted its reward.
    virtual Engine::Task<bool> ShowRewarded(std::string place, Engine::CancellationToken token) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Scripts::Infrastructure::Services::Ads
