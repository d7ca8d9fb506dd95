#pragma once
#include "engine/scene/Component.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Scripts/Infrastructure/Services/Ads/IAdsService.h"
#include "game/Scripts/Infrastructure/Services/Ads/Settings.h"
#include "game/Scripts/Infrastructure/Services/IService.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <limits>
#include <memory>

namespace Scripts::Infrastructure::Services::Ads {

// Shows ads through the mediation adapter once it is ready and turns its shows into tasks.
// A component service: its settings come with its template in "Services".
class AdsService : public Engine::Component, public IAdsService, public IService {
public:
    // Called once by the installer, after the analytics service is registered: starts the
    // adapter and its wait for readiness.
    IAdsService& Setup();

    bool IsReady() const override { return _isReady; }
    bool AdsIsActive() const override { return true; }
    float LastTimeInterstitialShown() const override { return _lastTimeInterstitialShown; }
    float LastTimeRewardedShown() const override { return _lastTimeRewardedShown; }
    bool IsInterstitialAvailable() const override;
    bool IsRewardedAvailable() const override;
    Engine::Task<> AsyncShowInterstitial(std::string placement, Engine::CancellationToken token) override;
    Engine::Task<bool> AsyncShowRewarded(std::string placement, Engine::CancellationToken token) override;
    void ShowBanner() override;
    void HideBanner() override;

    void Load(const Engine::TemplateFields& fields) override;
    // The adapter, once Setup made it; null before.
    MediationAds* Ads() const { return _ads; }

protected:
    // Forgets the shown ads and detaches the adapter from the SDK.
    void OnReset();
    void OnDestroy() override;

private:
    static constexpr float NeverShown = std::numeric_limits<float>::lowest() / 2;

    Engine::Task<> InitAsync();
    // One show's token: the caller's, also cancelled when this service goes, so nothing
    // resumes into it. The link to both is released when the show ends, so that shows
    // leave no registrations behind on the service's source or the caller's.
    class ShowLink {
    public:
        ShowLink(const Engine::CancellationToken& token, const Engine::CancellationToken& alive);
        ~ShowLink();
        ShowLink(const ShowLink&) = delete;
        ShowLink& operator=(const ShowLink&) = delete;
        Engine::CancellationToken Token() const { return _source.Token(); }

    private:
        Engine::CancellationTokenSource _source;
    };

    Settings _settings;
    Scripts::Infrastructure::Services::ServiceHandle<Analytics::IAnalyticsService> _analytics;
    MediationAds* _ads = nullptr;
    bool _isReady = false;
    float _lastTimeInterstitialShown = NeverShown;
    float _lastTimeRewardedShown = NeverShown;
    Engine::CancellationTokenSource _alive;
};

}  // namespace Scripts::Infrastructure::Services::Ads
