/*
 * Simulates an ad network on the frame loop: answers to loads, shows and presses wait in one
 * queue, and the update hook runs those that are due. A unit goes from Empty through Loading to
 * Loaded and, if full-screen, to Showing and back to Empty. One full-screen ad is held at a time,
 * in a record that Show fills, Open puts on screen and CloseCard clears. Banners have their own
 * table and stay loaded once filled. Initialize has to finish before loads can succeed.
 */
#include "sdk/Mediation/MediationSdk.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "sdk/Mediation/AdCardView.h"

#include <algorithm>

namespace Sdk::Mediation {
namespace {

// Stepped clocks add up frame lengths in floating point; a due time this close counts as reached.
constexpr double Tolerance = 1e-6;
// A banner whose load failed tries again, as real banners refresh.
constexpr float BannerRetrySeconds = 10;

}  // namespace

// Settings are assigned only after a load succeeds, so a file that throws leaves the defaults
// whole.
MediationSdk& MediationSdk::Current() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (MediationSdk* sdk = runtime.Find<MediationSdk>()) return *sdk;
    TestSettings settings;
    try {
        if (auto loaded = runtime.GetResources().Load<TestSettings>(TestSettings::ResourcePath)) settings = *loaded;
    } catch (const Engine::Error& e) {
        Engine::Log::Error("[Mediation] test settings not used, defaults instead: {}", e.what());
    }
    return runtime.Attach(std::make_unique<MediationSdk>(runtime, settings));
}

// The generator is seeded from _settings, so _settings must stay declared before _random: members
// are initialised in declaration order.
MediationSdk::MediationSdk(Engine::Runtime& runtime, TestSettings settings)
    : _runtime(runtime), _settings(std::move(settings)), _random(_settings.seed) {
    // The ad goes on while it pauses the game under it.
    _hook = runtime.Loop().AddHook(
        Engine::FramePhase::Update, [this] { Tick(); }, Engine::FrameLoop::WhilePaused::Runs);
    // The back key (a pad's B) is the card's while it covers the game, as its close button.
    Engine::EventPump::Of(runtime).CoveredBackPressed.Add(
        Engine::Delegate<void()>::Bind<&MediationSdk::OnBackPressed>(this));
    AttachView();
}

// The pump and the loop both hold on to this object, so both are released here. The delegate is
// bound again from the same method and object so that Remove can match it.
MediationSdk::~MediationSdk() {
    if (auto* pump = _runtime.Find<Engine::EventPump>())
        pump->CoveredBackPressed.Remove(Engine::Delegate<void()>::Bind<&MediationSdk::OnBackPressed>(this));
    _view.reset();
    _runtime.Loop().RemoveHook(_hook);
}

void MediationSdk::OnBackPressed() { PressClose(); }

void MediationSdk::AttachView() {
    if (!_view && Engine::Renderer::Find(_runtime)) _view = std::make_unique<AdCardView>(_runtime, *this);
}

// Reaches work in progress too: AnswerLoad reads the chances when the answer comes, and an open
// card is measured against the new times. Entries already queued keep their due time.
void MediationSdk::SetTestSettings(const TestSettings& settings) {
    _settings = settings;
    _random.seed(_settings.seed);
}

void MediationSdk::Initialize() {
    if (_initialized || _initializing) {
        Engine::Log::Warning("[Mediation] already initialised");
        return;
    }
    if (_sdkKey.empty()) {
        Engine::Log::Error("[Mediation] no SDK key; not initialised");
        return;
    }
    _initializing = true;
    Schedule(_settings.initializeLatency, [this] {
        // The flags change before the notification, so a handler can load ads or create banners
        // right away.
        _initializing = false;
        _initialized = true;
        Initialized.Invoke(SdkConfiguration{true, true});
    });
}

// A repeated load while one is running or an ad is waiting does nothing, so a unit holds one ad at
// most. Before initialisation the status is left alone, so the unit can still be loaded later.
void MediationSdk::Load(AdKind kind, const std::string& adUnitId) {
    UnitStatus& status = StatusOf(kind, adUnitId);
    if (status == UnitStatus::Loading || status == UnitStatus::Loaded) return;
    if (status == UnitStatus::Showing) {
        Engine::Log::Warning("[Mediation] ad {} is showing; load ignored", adUnitId);
        return;
    }
    if (!_initialized) {
        Schedule(0, [this, kind, adUnitId] {
            ReportLoadFailed(kind, adUnitId, {ErrorInfo::NotInitialized, "SDK not initialised"});
        });
        return;
    }
    status = UnitStatus::Loading;
    Schedule(_settings.loadLatency, [this, kind, adUnitId] { AnswerLoad(kind, adUnitId); });
}

// The fill chance applies only to loads that did not fail: with a failure chance of 0.2 and a fill
// chance of 0.5, 20% fail, 40% get no fill and 40% load. The status is set before each callback,
// so a handler can load again or show the ad at once.
void MediationSdk::AnswerLoad(AdKind kind, const std::string& adUnitId) {
    UnitStatus& status = StatusOf(kind, adUnitId);
    if (Draw() < _settings.loadFailureChance) {
        status = UnitStatus::Empty;
        ReportLoadFailed(kind, adUnitId, {ErrorInfo::InternalError, "Internal error (test mode)"});
        return;
    }
    if (Draw() >= _settings.fillChance) {
        status = UnitStatus::Empty;
        ReportLoadFailed(kind, adUnitId, {ErrorInfo::NoFill, "No fill"});
        return;
    }
    status = UnitStatus::Loaded;
    const AdInfo info = Info(kind, adUnitId);
    if (kind != AdKind::Banner) return FullscreenCallbacks(kind).Loaded.Invoke(adUnitId, info);
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return;
    it->second.loaded = true;
    Banner.Loaded.Invoke(adUnitId, info);
    if (it->second.visible) ReportBannerRevenue(adUnitId);
}

// A full-screen unit stays Empty until it is loaded again by a call; a created banner queues its
// own retry.
void MediationSdk::ReportLoadFailed(AdKind kind, const std::string& adUnitId, const ErrorInfo& error) {
    if (kind != AdKind::Banner) return FullscreenCallbacks(kind).LoadFailed.Invoke(adUnitId, error);
    Banner.LoadFailed.Invoke(adUnitId, error);
    if (_banners.count(adUnitId)) Schedule(BannerRetrySeconds, [this, adUnitId] { Load(AdKind::Banner, adUnitId); });
}

// Looks the unit up with find, since StatusOf would add an entry for each unknown id.
bool MediationSdk::IsReady(AdKind kind, const std::string& adUnitId) const {
    auto it = _units.find({kind, adUnitId});
    if (!_initialized || it == _units.end()) return false;
    if (it->second == UnitStatus::Loaded) return true;
    return _settings.readyUntilDisplayed && it->second == UnitStatus::Showing && _showing && !_showing->displayed &&
           _showing->kind == kind && _showing->adUnitId == adUnitId;
}

// Readiness is tested before the running ad: a second loaded unit gets FullscreenAdShowing, while
// the unit already showing gets AdNotReady, unless readyUntilDisplayed still reports it ready.
// Refused shows return before the draw, so they do not shift the random sequence.
void MediationSdk::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
    const AdInfo info = Info(kind, adUnitId, placement);
    auto fail = [&](ErrorInfo error) {
        Schedule(0, [this, kind, adUnitId, error, info] {
            FullscreenCallbacks(kind).DisplayFailed.Invoke(adUnitId, error, info);
        });
    };
    if (!IsReady(kind, adUnitId)) return fail({ErrorInfo::AdNotReady, "Ad not ready"});
    if (_showing) return fail({ErrorInfo::FullscreenAdShowing, "Another full-screen ad is showing"});
    UnitStatus& status = StatusOf(kind, adUnitId);
    if (Draw() < _settings.displayFailureChance) {
        status = UnitStatus::Empty;  // the loaded ad is used up
        return fail({ErrorInfo::InternalError, "Display failed (test mode)"});
    }
    status = UnitStatus::Showing;
    _showing = Showing{};
    _showing->kind = kind;
    _showing->adUnitId = adUnitId;
    _showing->info = info;
    Schedule(0, [this] { Open(); });
}

// Runs only from the entry that Show queued, and CloseCard cannot come before it, so _showing is
// set. The displayed info keeps revenue at 0; only the paid copy carries the amount.
void MediationSdk::Open() {
    _showing->displayed = true;
    _showing->openedAt = Now();
    Engine::EventPump::Of(_runtime).SetCovered(true);
    const Showing shown = *_showing;
    AdInfo paid = shown.info;
    paid.revenue = _settings.revenue;
    InterstitialCallbacks& callbacks = FullscreenCallbacks(shown.kind);
    callbacks.Displayed.Invoke(shown.adUnitId, shown.info);
    callbacks.RevenuePaid.Invoke(shown.adUnitId, paid);
}

// Due entries are moved out of _pending before any runs, because a callback may call Schedule and
// grow that vector. They run by due time, then by order of scheduling: if one long frame passes
// both 2.0 and 2.1, the entry for 2.0 runs first.
void MediationSdk::Tick() {
    AttachView();  // a renderer started after the SDK
    const double now = Now();
    const long long frame = Frame();
    std::vector<Pending> due;
    auto firstLater = std::stable_partition(_pending.begin(), _pending.end(), [&](const Pending& p) {
        return p.afterFrame < frame && p.due <= now + Tolerance;
    });
    due.assign(std::make_move_iterator(_pending.begin()), std::make_move_iterator(firstLater));
    _pending.erase(_pending.begin(), firstLater);
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // What these run schedules goes to _pending and waits for a later frame.
    for (Pending& p : due) p.run();
    AdvanceCard();
}

// The reward comes before the close test, so a card that reaches both in one tick grants it and
// then hides. With the defaults a rewarded card grants at 10 s and closes at 15 s; closed by its
// button at 4 s, it grants nothing.
void MediationSdk::AdvanceCard() {
    if (!_showing || !_showing->displayed) return;
    const float elapsed = Elapsed();
    const bool watched = _showing->kind == AdKind::Rewarded && elapsed + Tolerance >= _settings.rewardWatchTime;
    if (watched && !_showing->rewarded && !_settings.rewardAfterHidden) GrantReward();
    if (!_showing) return;
    const bool timeUp = ClosesBySelf() && elapsed + Tolerance >= DisplayTime(_showing->kind);
    if (_showing->closeRequested || timeUp) CloseCard();
}

void MediationSdk::GrantReward() {
    _showing->rewarded = true;
    const Showing shown = *_showing;
    Rewarded.ReceivedReward.Invoke(shown.adUnitId, Reward{_settings.rewardLabel, _settings.rewardAmount}, shown.info);
}

// The owed reward is worked out first because Elapsed reads _showing, which is then cleared.
// Record, status and cover are reset before Hidden, so its handler can load this unit again or
// show another. With rewardAfterHidden and a watch time of 10 s, a card closed at 12 s still owes
// its reward here.
void MediationSdk::CloseCard() {
    const Showing shown = *_showing;
    const bool owesReward =
        shown.kind == AdKind::Rewarded && !shown.rewarded && Elapsed() + Tolerance >= _settings.rewardWatchTime;
    _showing.reset();
    StatusOf(shown.kind, shown.adUnitId) = UnitStatus::Empty;
    Engine::EventPump::Of(_runtime).SetCovered(false);
    FullscreenCallbacks(shown.kind).Hidden.Invoke(shown.adUnitId, shown.info);
    if (owesReward)
        Rewarded.ReceivedReward.Invoke(shown.adUnitId, Reward{_settings.rewardLabel, _settings.rewardAmount},
                                       shown.info);
}

float MediationSdk::DisplayTime(AdKind kind) const {
    return kind == AdKind::Rewarded ? _settings.rewardedDisplayTime : _settings.interstitialDisplayTime;
}

bool MediationSdk::ClosesBySelf() const {
    const Engine::Renderer* renderer = Engine::Renderer::Find(_runtime);
    return _settings.autoClose || !renderer || !renderer->Windowed();
}

// Needs _showing to be set. The subtraction is done in double before narrowing, so a long session
// costs no precision.
float MediationSdk::Elapsed() const { return static_cast<float>(Now() - _showing->openedAt); }

void MediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (!_initialized) {
        Engine::Log::Error("[Mediation] banner {} created before the SDK was initialised; ignored", adUnitId);
        return;
    }
    if (_banners.count(adUnitId)) {
        Engine::Log::Warning("[Mediation] banner {} already created", adUnitId);
        return;
    }
    // The entry must exist before the load, since AnswerLoad and the retry look it up. The banner
    // starts hidden and earns nothing until shown.
    _banners[adUnitId].position = position;
    Load(AdKind::Banner, adUnitId);
}

void MediationSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                           const std::string& value) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end())
        return Engine::Log::Warning("[Mediation] no banner {}; extra parameter ignored", adUnitId);
    it->second.extras[key] = value;
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return Engine::Log::Warning("[Mediation] no banner {}; colour ignored", adUnitId);
    it->second.background = color;
}

// Revenue is reported for each change from hidden to visible: show, hide, show on a loaded banner
// gives two reports, a repeated show none. If the ad is still loading, AnswerLoad reports it on
// arrival.
void MediationSdk::ShowBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return Engine::Log::Warning("[Mediation] no banner {}; show ignored", adUnitId);
    if (it->second.visible) return;
    it->second.visible = true;
    if (it->second.loaded) Schedule(0, [this, adUnitId] { ReportBannerRevenue(adUnitId); });
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return Engine::Log::Warning("[Mediation] no banner {}; hide ignored", adUnitId);
    it->second.visible = false;
}

std::string MediationSdk::BannerExtraParameter(const std::string& adUnitId, const std::string& key) const {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return {};
    auto extra = it->second.extras.find(key);
    return extra == it->second.extras.end() ? std::string() : extra->second;
}

void MediationSdk::ReportBannerRevenue(const std::string& adUnitId) {
    AdInfo paid = Info(AdKind::Banner, adUnitId);
    paid.revenue = _settings.revenue;
    Banner.RevenuePaid.Invoke(adUnitId, paid);
}

// Worked out from the clock on each call, and empty between Show and Open. With the defaults a
// rewarded card at 4 s has 11 s left, is closable and needs 6 s more for its reward.
std::optional<AdCard> MediationSdk::Card() const {
    if (!_showing || !_showing->displayed) return std::nullopt;
    const float elapsed = Elapsed();
    AdCard card;
    card.kind = _showing->kind;
    card.adUnitId = _showing->adUnitId;
    card.placement = _showing->info.placement;
    card.secondsLeft = std::max(0.0f, DisplayTime(_showing->kind) - elapsed);
    card.closesBySelf = ClosesBySelf();
    card.closable = elapsed + Tolerance >= _settings.closableAfter;
    if (card.kind == AdKind::Rewarded) {
        card.rewardSecondsLeft = std::max(0.0f, _settings.rewardWatchTime - elapsed);
        if (card.rewardSecondsLeft < Tolerance) card.rewardSecondsLeft = 0;
        card.reward = {_settings.rewardLabel, _settings.rewardAmount};
    }
    return card;
}

std::vector<BannerStrip> MediationSdk::VisibleBanners() const {
    std::vector<BannerStrip> strips;
    for (const auto& [id, banner] : _banners)
        if (banner.visible) strips.push_back({id, banner.position, banner.background, banner.loaded});
    return strips;
}

// Only marks the card; AdvanceCard closes it in a tick, so Hidden is not raised inside the press.
// The back key passes the same closable test.
bool MediationSdk::PressClose() {
    const std::optional<AdCard> card = Card();
    if (!card || !card->closable) return false;
    _showing->closeRequested = true;
    return true;
}

bool MediationSdk::PressCard() {
    if (!Card()) return false;
    // Copied because the card may have closed by the time the click is delivered.
    const Showing shown = *_showing;
    Schedule(0, [this, shown] { FullscreenCallbacks(shown.kind).Clicked.Invoke(shown.adUnitId, shown.info); });
    return true;
}

bool MediationSdk::PressBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end() || !it->second.visible || !it->second.loaded) return false;
    Schedule(0, [this, adUnitId] {
        const AdInfo info = Info(AdKind::Banner, adUnitId);
        Banner.Clicked.Invoke(adUnitId, info);
        Banner.Expanded.Invoke(adUnitId, info);
        // The landing page closes on the next frame.
        Schedule(0, [this, adUnitId] { Banner.Collapsed.Invoke(adUnitId, Info(AdKind::Banner, adUnitId)); });
    });
    return true;
}

// Storing the current frame keeps a zero delay out of the running tick: queued in frame 7, it runs
// in frame 8 at the earliest.
void MediationSdk::Schedule(float delaySeconds, std::function<void()> run) {
    _pending.push_back({Now() + delaySeconds, Frame(), _nextOrder++, std::move(run)});
}

double MediationSdk::Now() const { return _runtime.GetClock().UnscaledTimeSinceStart(); }

long long MediationSdk::Frame() const { return _runtime.GetClock().FrameCount(); }

// The upper 24 of 32 random bits give 0 to 16777215, which a float holds exactly, so the result
// stays below 1 without rounding up. A chance of 0 therefore never hits and a chance of 1 always
// does.
float MediationSdk::Draw() { return static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f); }

AdInfo MediationSdk::Info(AdKind kind, const std::string& adUnitId, const std::string& placement) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.kind = kind;
    info.placement = placement;
    return info;
}

}  // namespace Sdk::Mediation
