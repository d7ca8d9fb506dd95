/*
 * Runs ad shows for game code on top of the mediation adapter. Setup fetches analytics and starts
 * InitAsync, which takes the adapter from the settings and marks the service ready once the
 * adapter says so. Each show joins the caller's token with the service's own, awaits the adapter
 * and notes the game time of a success.
 */
#include "game/Scripts/Infrastructure/Services/Ads/AdsService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/tasks/Waits.h"
#include "engine/templates/TemplateFields.h"
#include "game/Scripts/Infrastructure/Services/Analytics/IAnalyticsService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

namespace Scripts::Infrastructure::Services::Ads {
namespace {

float GameTime() { return static_cast<float>(Engine::Time::TimeSinceStart()); }

}  // namespace

IAdsService& AdsService::Setup() {
    // Must come before InitAsync, which hands the analytics to the adapter.
    _analytics = DiContainer::Get<Analytics::IAnalyticsService>();
    InitAsync().Forget();
    return *this;
}

Engine::Task<> AdsService::InitAsync() {
    _ads = &_settings.GetAds(_analytics);
    MediationAds* ads = _ads;
    // The condition holds the adapter rather than this service, and the token ends the wait when
    // the service is destroyed.
    Engine::Task<> ready = Engine::Tasks::WaitUntil([ads] { return ads->IsReady(); }, _alive.Token());
    co_await ready;
    _isReady = true;
}

bool AdsService::IsInterstitialAvailable() const { return _isReady && _ads->IsInterstitialAdReady(); }

bool AdsService::IsRewardedAvailable() const { return _isReady && _ads->IsRewardedAdReady(); }

AdsService::ShowLink::ShowLink(const Engine::CancellationToken& token, const Engine::CancellationToken& alive)
    : _source(Engine::CancellationTokenSource::CreateLinked({token, alive})) {}

// Runs when the show's coroutine ends, whether by result, error or cancellation.
AdsService::ShowLink::~ShowLink() { _source.Dispose(); }

Engine::Task<> AdsService::AsyncShowInterstitial(std::string placement, Engine::CancellationToken token) {
    const ShowLink alive(token, _alive.Token());
    if (_settings.DebugLog) Engine::Log::Info("Show Interstitial");
    if (_ads) {
        Engine::Task<bool> show = _ads->ShowInterstitial(placement, alive.Token());
        // An ad that was missing or failed answers false and leaves the time as it was.
        if (co_await show) _lastTimeInterstitialShown = GameTime();
    } else {
        Engine::Task<> frame = Engine::Tasks::NextFrame(alive.Token());
        co_await frame;
    }
    if (_settings.DebugLog) Engine::Log::Info("Hide Interstitial");
}

Engine::Task<bool> AdsService::AsyncShowRewarded(std::string placement, Engine::CancellationToken token) {
    const ShowLink alive(token, _alive.Token());
    if (_settings.DebugLog) Engine::Log::Info("Show Rewarded {}", placement);
    if (!_ads) {
        // A build without an adapter grants every reward.
        Engine::Task<> frame = Engine::Tasks::NextFrame(alive.Token());
        co_await frame;
        if (_settings.DebugLog) Engine::Log::Info("Hide Rewarded {} with result True", placement);
        co_return true;
    }
    // Answers before ShowRewarded is entered, because that call sets the time scale to 1 even when
    // the result is false.
    if (!_ads->IsRewardedAdReady()) co_return false;
    Engine::Task<bool> show = _ads->ShowRewarded(placement, alive.Token());
    const bool result = co_await show;
    if (_settings.DebugLog) Engine::Log::Info("Hide Rewarded {} with result {}", placement, result ? "True" : "False");
    if (!result) co_return false;
    _lastTimeRewardedShown = GameTime();
    co_return true;
}

void AdsService::ShowBanner() {
    // A call made before the service is ready is dropped, not kept for later.
    if (_isReady) _ads->ShowBanner();
}

void AdsService::HideBanner() {
    if (_isReady) _ads->HideBanner();
}

void AdsService::OnReset() {
    // NeverShown is half the lowest float, so the current time minus it stays finite.
    _lastTimeInterstitialShown = NeverShown;
    _lastTimeRewardedShown = NeverShown;
    if (_ads) _ads->OnReset();
}

void AdsService::OnDestroy() { _alive.Cancel(); }

void AdsService::Load(const Engine::TemplateFields& fields) {
    // A template without settings keeps the defaults, as does one without DebugLog.
    if (!fields.Has("settings")) return;
    _settings.DebugLog = fields.Nested(fields.Field("settings")).Get<bool>("DebugLog", _settings.DebugLog);
}

}  // namespace Scripts::Infrastructure::Services::Ads
