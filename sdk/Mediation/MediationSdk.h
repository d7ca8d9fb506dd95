#pragma once
#include "engine/loop/FrameLoop.h"
#include "sdk/Mediation/AdSurface.h"
#include "sdk/Mediation/MediationCallbacks.h"
#include "sdk/Mediation/TestSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Sdk::Mediation {

class AdCardView;

// The ad-mediation SDK in its test mode, one per engine runtime. Loads complete after a
// latency with a fill chance; a shown ad is a full-screen card that closes by its button
// or by itself after its display time; a rewarded card grants its reward once watched
// long enough. All times are unscaled, so a game that stops its time scale during an ad
// still sees the ad end. Every callback comes in the update phase of a later frame.
// Where a renderer runs, the ads are drawn and pressed through an AdCardView; without a
// window nobody can press a close button, so a card then always closes by itself.
class MediationSdk : public IAdSurface {
public:
    // The SDK of the current runtime; made on first use with the settings of the
    // resource "Sdk/mediation_test" (defaults when there is none; an error line and
    // the defaults when it is bad).
    static MediationSdk& Current();

    MediationSdk(Engine::Runtime& runtime, TestSettings settings);
    ~MediationSdk() override;

    // Replaces the test settings and reseeds the random source.
    void SetTestSettings(const TestSettings& settings);
    const TestSettings& GetTestSettings() const { return _settings; }

    bool IsInitialized() const { return _initialized; }
    void SetSdkKey(const std::string& key) { _sdkKey = key; }
    // Without a key: an error line and no notification. Raises Initialized once.
    void Initialize();
    Engine::Event<const SdkConfiguration&> Initialized;

    void LoadInterstitial(const std::string& adUnitId) { Load(AdKind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdKind::Interstitial, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData = {}) {
        Show(AdKind::Interstitial, adUnitId, placement);
    }

    void LoadRewarded(const std::string& adUnitId) { Load(AdKind::Rewarded, adUnitId); }
    bool IsRewardedReady(const std::string& adUnitId) const { return IsReady(AdKind::Rewarded, adUnitId); }
    void ShowRewarded(const std::string& adUnitId, const std::string& placement, const std::string& customData = {}) {
        Show(AdKind::Rewarded, adUnitId, placement);
    }

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    // A created banner's extra parameter; empty when it was never set.
    std::string BannerExtraParameter(const std::string& adUnitId, const std::string& key) const;

    InterstitialCallbacks Interstitial;
    RewardedCallbacks Rewarded;
    BannerCallbacks Banner;

    // IAdSurface
    std::optional<AdCard> Card() const override;
    std::vector<BannerStrip> VisibleBanners() const override;
    bool PressClose() override;
    bool PressCard() override;
    bool PressBanner(const std::string& adUnitId) override;

    // What draws the ads; null while no renderer runs.
    AdCardView* View() const { return _view.get(); }

private:
    void OnBackPressed();
    enum class UnitStatus {
        Empty,
        Loading,
        Loaded,
        Showing
    };
    struct Showing {
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        AdInfo info;
        bool displayed = false;  // the card is up from the displayed callback on
        double openedAt = 0;     // unscaled seconds since start
        bool rewarded = false;
        bool closeRequested = false;
    };
    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background;
        std::map<std::string, std::string> extras;
        bool loaded = false;
        bool visible = false;
    };
    struct Pending {
        double due;            // unscaled seconds since start
        long long afterFrame;  // never in the frame that scheduled it
        long long order;
        std::function<void()> run;
    };

    void Load(AdKind kind, const std::string& adUnitId);
    bool IsReady(AdKind kind, const std::string& adUnitId) const;
    void Show(AdKind kind, const std::string& adUnitId, const std::string& placement);
    void AnswerLoad(AdKind kind, const std::string& adUnitId);
    void ReportLoadFailed(AdKind kind, const std::string& adUnitId, const ErrorInfo& error);
    void Open();
    void Tick();
    void AdvanceCard();
    void GrantReward();
    void CloseCard();
    float DisplayTime(AdKind kind) const;
    bool ClosesBySelf() const;
    void AttachView();
    float Elapsed() const;  // since the card went up
    void ReportBannerRevenue(const std::string& adUnitId);

    void Schedule(float delaySeconds, std::function<void()> run);
    double Now() const;
    long long Frame() const;
    float Draw();  // uniform in [0, 1)
    AdInfo Info(AdKind kind, const std::string& adUnitId, const std::string& placement = {}) const;
    UnitStatus& StatusOf(AdKind kind, const std::string& adUnitId) { return _units[{kind, adUnitId}]; }
    // The callbacks both full-screen kinds have; `kind` is not a banner.
    InterstitialCallbacks& FullscreenCallbacks(AdKind kind) {
        return kind == AdKind::Rewarded ? Rewarded : Interstitial;
    }

    Engine::Runtime& _runtime;
    Engine::FrameLoop::HookId _hook;
    TestSettings _settings;
    std::mt19937 _random;
    std::string _sdkKey;
    bool _initialized = false;
    bool _initializing = false;
    std::map<std::pair<AdKind, std::string>, UnitStatus> _units;
    std::map<std::string, BannerState> _banners;
    std::optional<Showing> _showing;
    std::vector<Pending> _pending;
    long long _nextOrder = 0;
    std::unique_ptr<AdCardView> _view;
};

}  // namespace Sdk::Mediation
