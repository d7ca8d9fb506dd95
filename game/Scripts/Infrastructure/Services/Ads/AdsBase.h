#pragma once
#include "game/Scripts/Infrastructure/Services/Ads/IAds.h"

#include <functional>

namespace Scripts::Infrastructure::Services::Ads {

// Turns an ad back end's one-bool result callbacks into awaitable shows. The waits have
// no time limit: only the caller's token ends one early (as cancelled).
class AdsBase : public IAds {
public:
    using ResultCallback = std::function<void(bool)>;

    Engine::Task<bool> ShowInterstitial(std::string place, Engine::CancellationToken token) override;
    // Puts the time scale back to 1 when the result arrives (the back end stops time while a
    // rewarded ad is open); a cancelled show leaves it alone.
    Engine::Task<bool> ShowRewarded(std::string place, Engine::CancellationToken token) override;
    void ShowBanner() override { ShowBannerInternal(); }
    void HideBanner() override { HideBannerInternal(); }

    virtual bool IsReady() const = 0;

protected:
    // Each calls its callback once with the result, at once or later.
    virtual void ShowInterstitialInternal(const std::string& place, ResultCallback interstitialCallback) = 0;
    virtual void ShowRewardedInternal(const std::string& place, ResultCallback rewardCallback) = 0;
    virtual void ShowBannerInternal() = 0;
    virtual void HideBannerInternal() = 0;
};

}  // namespace Scripts::Infrastructure::Services::Ads
