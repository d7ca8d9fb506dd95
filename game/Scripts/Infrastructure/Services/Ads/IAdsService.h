#pragma once
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <string>

namespace Scripts::Infrastructure::Services::Ads {

// The one way game code shows ads. Nothing is shown to the player when an ad is missing or
// fails: the interstitial show simply completes and the rewarded show answers false.
class IAdsService {
public:
    virtual ~IAdsService() = default;

    virtual bool IsReady() const = 0;
    virtual bool AdsIsActive() const = 0;
    // Seconds of scaled game time since start; hugely negative before the first such ad.
    virtual float LastTimeInterstitialShown() const = 0;
    virtual float LastTimeRewardedShown() const = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual bool IsRewardedAvailable() const = 0;
    // Completes when the interstitial closed, or soon when there is none; cancelled by `token`.
    virtual Engine::Task<> AsyncShowInterstitial(std::string placement, Engine::CancellationToken token) = 0;
    // Whether the reward was earned; cancelled by `token`.
    virtual Engine::Task<bool> AsyncShowRewarded(std::string placement, Engine::CancellationToken token) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Scripts::Infrastructure::Services::Ads
