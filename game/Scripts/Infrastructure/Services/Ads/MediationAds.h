#pragma once
#include "engine/core/Event.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Quenby/ToolKit/Async/AsyncMethod.h"
#include "game/Quenby/ToolKit/MediationSettings.h"
#include "game/Scripts/Infrastructure/Services/Ads/AdsBase.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "sdk/Mediation/MediationSdk.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Analytics {
class IAnalyticsService;
}

namespace Scripts::Infrastructure::Services::Ads {

// The ad adapter over the mediation SDK: initialises it with the project's key, loads one
// interstitial and one rewarded ad up front, creates a bottom banner, reloads each kind after
// it was shown, and retries failed loads after 2, 4, 8, 16, 32, then 64 s of game time.
// The SDK's per-ad callbacks become the one result that AdsBase waits for.
class MediationAds : public AdsBase {
public:
    MediationAds() = default;
    ~MediationAds() override;
    MediationAds(const MediationAds&) = delete;
    MediationAds& operator=(const MediationAds&) = delete;

    // Subscribes to the SDK of the current runtime and initialises it unless it already is.
    // Ready once the SDK reports initialised and the first loads were asked for.
    MediationAds& Init(ServiceHandle<Analytics::IAnalyticsService> analytics);

    bool IsReady() const override { return _isReady; }
    bool IsInterstitialAdReady() const;
    bool IsRewardedAdReady() const;

    // Stops listening to the SDK. Delayed loads already waiting still run.
    void OnReset();

    Engine::Event<> AdStarted;
    Engine::Event<> AdEnded;
    Engine::Event<> AdFailed;
    Engine::Event<> InterHidden;
    Engine::Event<> InterStarted;

protected:
    void ShowInterstitialInternal(const std::string& place, ResultCallback interstitialCallback) override;
    void ShowRewardedInternal(const std::string& place, ResultCallback rewardCallback) override;
    void ShowBannerInternal() override;
    void HideBannerInternal() override;

private:
    using AdInfo = Sdk::Mediation::AdInfo;
    using ErrorInfo = Sdk::Mediation::ErrorInfo;
    using TokenContainer = Quenby::ToolKit::TokenContainer;
    using InitializedDelegate = Engine::Delegate<void(const Sdk::Mediation::SdkConfiguration&)>;

    void OnInitialized(const Sdk::Mediation::SdkConfiguration& configuration);
    Engine::Task<> OnInitializedAsync();
    Engine::Task<> AsyncLazyAdsLoading(TokenContainer token);
    Engine::Task<> AsyncLoadInterstitialDelayed(float delay, TokenContainer token);
    Engine::Task<> AsyncLoadRewardedAdDelayed(float delay, TokenContainer token);
    static float RetryDelay(int attempt);
    InitializedDelegate InitializedHandler();
    // Adds or removes the interstitial and rewarded handlers.
    void Subscribe(bool subscribe);
    // Removes every handler, the initialised one included.
    void Unsubscribe();

    void OnInterstitialLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const ErrorInfo& error);
    void OnInterstitialDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const ErrorInfo& error, const AdInfo& info);
    void OnInterstitialHidden(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedLoadFailed(const std::string& adUnitId, const ErrorInfo& error);
    void OnRewardedReceivedReward(const std::string& adUnitId, const Sdk::Mediation::Reward& reward,
                                  const AdInfo& info);
    void OnRewardedHidden(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const ErrorInfo& error, const AdInfo& info);

    int _retryAttempt = 0;        // consecutive failed interstitial loads
    int _rewardRetryAttempt = 0;  // consecutive failed rewarded loads
    ResultCallback _interstitialCallback;
    ResultCallback _rewardedCallback;
    Quenby::ToolKit::MediationSettings _settings;
    ServiceHandle<Analytics::IAnalyticsService> _analytics;  // kept; the adapter sends no events
    Sdk::Mediation::MediationSdk* _sdk = nullptr;            // the runtime's; outlives the scene
    // Never cancelled while the adapter lives; cancelled with it so that nothing resumes into it.
    Engine::CancellationTokenSource _lazyAdsLoadingToken;
    // A new invocation of a delayed load cancels the one still waiting.
    Quenby::ToolKit::AsyncMethod<> _asyncLazyAdsLoadingMethod{
        [this](TokenContainer token) { return AsyncLazyAdsLoading(std::move(token)); }};
    Quenby::ToolKit::AsyncMethod<float> _asyncLoadRewardedAdDelayedMethod{
        [this](float delay, TokenContainer token) { return AsyncLoadRewardedAdDelayed(delay, std::move(token)); }};
    Quenby::ToolKit::AsyncMethod<float> _asyncLoadInterstitialDelayedMethod{
        [this](float delay, TokenContainer token) { return AsyncLoadInterstitialDelayed(delay, std::move(token)); }};
    bool _isReady = false;
    bool _bannerIsShowing = false;
};

}  // namespace Scripts::Infrastructure::Services::Ads
