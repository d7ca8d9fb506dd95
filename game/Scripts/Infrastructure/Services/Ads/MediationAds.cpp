/*
 * Turns the mediation SDK's events into the single-bool callbacks that AdsBase waits on. Init
 * subscribes to the SDK and starts it if needed; after initialization the first ads are requested
 * one by one, and then the adapter reports ready. A show keeps its callback in a field until a
 * reward, hidden or display-failed event completes it. Hidden and display-failed events also
 * request the next ad, and failed loads are retried after a growing delay. The handlers are bound
 * to this object, so they must be removed before it goes.
 */
#include "game/Scripts/Infrastructure/Services/Ads/MediationAds.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/tasks/Waits.h"
#include "game/Quenby/ToolKit/Async/AsyncMethodExtensions.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"

#include <algorithm>
#include <cmath>

namespace Scripts::Infrastructure::Services::Ads {
namespace {

constexpr float LazyLoadingStep = 0.2f;  // seconds of game time between the first requests
constexpr int LongestRetryExponent = 6;  // 64 s

// Calls a pending result callback once: it is cleared before it runs.
void Complete(AdsBase::ResultCallback& pending, bool result) {
    // With the field emptied first, the callback may start another show and store a new callback
    // without losing it. A later event for the same ad finds the field empty and does nothing.
    AdsBase::ResultCallback callback = std::exchange(pending, nullptr);
    if (callback) callback(result);
}

}  // namespace

MediationAds::~MediationAds() {
    // The async methods cancel their runs as they are destroyed; this ends the wait on the lazy loading.
    _lazyAdsLoadingToken.Cancel();
    Unsubscribe();
}

MediationAds& MediationAds::Init(ServiceHandle<Analytics::IAnalyticsService> analytics) {
    _isReady = false;
    _analytics = std::move(analytics);
    // Taken before subscribing, since the handlers read the ad ids from it.
    _settings = Quenby::ToolKit::ProjectSettings::I().MediationSettings;
    _sdk = &Sdk::Mediation::MediationSdk::Current();
    // Added ahead of Initialize so that the event cannot fire unheard.
    _sdk->Initialized.Add(InitializedHandler());
    // An SDK that is already running is not started again; otherwise the key has to be set before
    // Initialize.
    if (!_sdk->IsInitialized()) {
        _sdk->SetSdkKey(_settings.SDKKey);
        _sdk->Initialize();
    }
    Subscribe(true);
    return *this;
}

MediationAds::InitializedDelegate MediationAds::InitializedHandler() {
    // Init and Unsubscribe both build the delegate here, so Remove names the same object and
    // method as Add did.
    return InitializedDelegate::Bind<&MediationAds::OnInitialized>(this);
}

void MediationAds::Unsubscribe() {
    // Null until Init has run, when there is nothing to undo. After OnReset the destructor comes
    // here a second time, so removing an absent handler must stay harmless.
    if (!_sdk) return;
    _sdk->Initialized.Remove(InitializedHandler());
    Subscribe(false);
}

void MediationAds::Subscribe(bool subscribe) {
    // One list serves both directions: a handler added to it is also removed, with no second list
    // to keep in step.
    auto apply = [subscribe](auto& event, auto handler) {
        if (subscribe) event.Add(handler);
        else event.Remove(handler);
    };
    using Loaded = Engine::Delegate<void(const std::string&, const AdInfo&)>;
    using Failed = Engine::Delegate<void(const std::string&, const ErrorInfo&)>;
    using DisplayFailed = Engine::Delegate<void(const std::string&, const ErrorInfo&, const AdInfo&)>;
    using Rewarded = Engine::Delegate<void(const std::string&, const Sdk::Mediation::Reward&, const AdInfo&)>;
    // The banner's callbacks and the clicked and revenue callbacks need nothing from the game.
    auto& interstitial = _sdk->Interstitial;
    apply(interstitial.Loaded, Loaded::Bind<&MediationAds::OnInterstitialLoaded>(this));
    apply(interstitial.LoadFailed, Failed::Bind<&MediationAds::OnInterstitialLoadFailed>(this));
    apply(interstitial.Displayed, Loaded::Bind<&MediationAds::OnInterstitialDisplayed>(this));
    apply(interstitial.DisplayFailed, DisplayFailed::Bind<&MediationAds::OnInterstitialDisplayFailed>(this));
    apply(interstitial.Hidden, Loaded::Bind<&MediationAds::OnInterstitialHidden>(this));
    auto& rewarded = _sdk->Rewarded;
    apply(rewarded.Loaded, Loaded::Bind<&MediationAds::OnRewardedLoaded>(this));
    apply(rewarded.LoadFailed, Failed::Bind<&MediationAds::OnRewardedLoadFailed>(this));
    apply(rewarded.ReceivedReward, Rewarded::Bind<&MediationAds::OnRewardedReceivedReward>(this));
    apply(rewarded.Hidden, Loaded::Bind<&MediationAds::OnRewardedHidden>(this));
    apply(rewarded.DisplayFailed, DisplayFailed::Bind<&MediationAds::OnRewardedDisplayFailed>(this));
}

void MediationAds::OnInitialized(const Sdk::Mediation::SdkConfiguration&) { OnInitializedAsync().Forget(); }

Engine::Task<> MediationAds::OnInitializedAsync() {
    // Completes at the first frame after the loading finished.
    Engine::Task<> loading =
        Quenby::ToolKit::AsyncMethodExtensions::AsyncInvoke(_asyncLazyAdsLoadingMethod, _lazyAdsLoadingToken.Token());
    co_await loading;
    // Ready means that the first requests were sent, not that an ad has loaded; the two IsReady
    // checks per ad type answer that.
    _isReady = true;
}

Engine::Task<> MediationAds::AsyncLazyAdsLoading(TokenContainer token) {
    // The steps add up: rewarded is requested at about 0.2 s, the interstitial at 0.4 s and the
    // banner at 0.6 s. Cancelling during a pause leaves the later requests unsent.
    Engine::Task<> first = Engine::Tasks::Delay(LazyLoadingStep, token);
    co_await first;
    _sdk->LoadRewarded(_settings.RewardedId());
    Engine::Task<> second = Engine::Tasks::Delay(LazyLoadingStep, token);
    co_await second;
    _sdk->LoadInterstitial(_settings.InterstitialId());
    Engine::Task<> third = Engine::Tasks::Delay(LazyLoadingStep, token);
    co_await third;
    _sdk->CreateBanner(_settings.BannerId(), Sdk::Mediation::BannerPosition::BottomCenter);
    _sdk->SetBannerExtraParameter(_settings.BannerId(), "adaptive_banner", "true");
    // All channels are zero, alpha included, so the area behind the banner is transparent.
    _sdk->SetBannerBackgroundColor(_settings.BannerId(), Sdk::Mediation::Color{0, 0, 0, 0});
}

Engine::Task<> MediationAds::AsyncLoadInterstitialDelayed(float delay, TokenContainer token) {
    Engine::Task<> pause = Engine::Tasks::Delay(delay, token);
    co_await pause;
    _sdk->LoadInterstitial(_settings.InterstitialId());
}

Engine::Task<> MediationAds::AsyncLoadRewardedAdDelayed(float delay, TokenContainer token) {
    Engine::Task<> pause = Engine::Tasks::Delay(delay, token);
    co_await pause;
    _sdk->LoadRewarded(_settings.RewardedId());
}

float MediationAds::RetryDelay(int attempt) {
    // Doubles per attempt up to a cap: attempts 1, 2 and 3 give 2, 4 and 8 s, and attempt 9 uses
    // min(6, 9) = 6, so 64 s.
    return std::pow(2.0f, static_cast<float>(std::min(LongestRetryExponent, attempt)));
}

bool MediationAds::IsInterstitialAdReady() const {
    // False before Init, while there is no SDK to ask.
    return _sdk && _sdk->IsInterstitialReady(_settings.InterstitialId());
}

bool MediationAds::IsRewardedAdReady() const { return _sdk && _sdk->IsRewardedReady(_settings.RewardedId()); }

void MediationAds::ShowInterstitialInternal(const std::string& place, ResultCallback interstitialCallback) {
    // No SDK event would follow, and the wait in AdsBase has no time limit, so the answer must be
    // given here.
    if (!IsInterstitialAdReady()) return interstitialCallback(false);
    _interstitialCallback = std::move(interstitialCallback);  // replaces one still pending
    _sdk->ShowInterstitial(_settings.InterstitialId(), place);
}

void MediationAds::ShowRewardedInternal(const std::string& place, ResultCallback rewardCallback) {
    if (!IsRewardedAdReady()) return rewardCallback(false);
    // Stored before the SDK is called, so an event raised during that call already finds it.
    _rewardedCallback = std::move(rewardCallback);
    AdStarted();
    // The game pauses under the ad; AdsBase::ShowRewarded restores the scale with the result.
    Engine::Time::SetTimeScale(0);
    _sdk->ShowRewarded(_settings.RewardedId(), place);
}

void MediationAds::ShowBannerInternal() {
    _bannerIsShowing = true;
    _sdk->ShowBanner(_settings.BannerId());
}

void MediationAds::HideBannerInternal() { _sdk->HideBanner(_settings.BannerId()); }

void MediationAds::OnReset() {
    Engine::Log::Info("mediation ads reset");
    _isReady = false;
    // From here on no SDK event reaches this object until Init subscribes again.
    Unsubscribe();
}

// A successful load ends the series, so the next failure starts again at 2 s.
void MediationAds::OnInterstitialLoaded(const std::string&, const AdInfo&) { _retryAttempt = 0; }

void MediationAds::OnInterstitialLoadFailed(const std::string&, const ErrorInfo&) {
    // Counted before the delay is worked out, so the first retry waits 2 s and not 1.
    ++_retryAttempt;
    _asyncLoadInterstitialDelayedMethod.Invoke(RetryDelay(_retryAttempt));
}

void MediationAds::OnInterstitialDisplayed(const std::string&, const AdInfo&) {
    AdStarted();
    InterStarted();
}

void MediationAds::OnInterstitialDisplayFailed(const std::string&, const ErrorInfo&, const AdInfo&) {
    InterHidden();
    _sdk->LoadInterstitial(_settings.InterstitialId());
    AdEnded();
    // Completed last, so the callback runs with the ad closed and the next one requested.
    Complete(_interstitialCallback, false);
}

void MediationAds::OnInterstitialHidden(const std::string&, const AdInfo&) {
    AdEnded();
    InterHidden();
    _sdk->LoadInterstitial(_settings.InterstitialId());
    // The interstitial has no reward step, so being hidden is what counts as success.
    Complete(_interstitialCallback, true);
}

void MediationAds::OnRewardedLoaded(const std::string&, const AdInfo&) { _rewardRetryAttempt = 0; }

void MediationAds::OnRewardedLoadFailed(const std::string&, const ErrorInfo&) {
    ++_rewardRetryAttempt;
    _asyncLoadRewardedAdDelayedMethod.Invoke(RetryDelay(_rewardRetryAttempt));
}

void MediationAds::OnRewardedReceivedReward(const std::string&, const Sdk::Mediation::Reward&, const AdInfo&) {
    AdEnded();
    // This empties the callback, which is how OnRewardedHidden knows that the reward was given.
    // The next ad is not requested here but when this one is hidden.
    Complete(_rewardedCallback, true);
}

void MediationAds::OnRewardedHidden(const std::string&, const AdInfo&) {
    AdEnded();
    // A callback still waiting means the ad closed without a reward. Reward then hidden answers
    // true once; hidden alone answers false.
    if (_rewardedCallback) {
        AdFailed();
        Complete(_rewardedCallback, false);
    }
    _sdk->LoadRewarded(_settings.RewardedId());
}

void MediationAds::OnRewardedDisplayFailed(const std::string&, const ErrorInfo&, const AdInfo&) {
    AdEnded();
    _sdk->LoadRewarded(_settings.RewardedId());
    // Empty if the show was already answered, in which case no failure is reported.
    if (_rewardedCallback) {
        Complete(_rewardedCallback, false);
        AdFailed();
    }
}

}  // namespace Scripts::Infrastructure::Services::Ads
