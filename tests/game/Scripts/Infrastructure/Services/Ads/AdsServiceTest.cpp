/*
 * Runs the ads service and its mediation adapter over a simulated SDK, frame by frame, through
 * loading, retries, shows, rewards, cancellation and logging. A test sets the SDK's latencies and
 * chances, installs the services in bootstrap order and advances time; adapter events, load
 * counts, log lines and last shown times are the evidence. Settings made before the install go
 * through the fixture's copy, later ones straight to the SDK, since the install hands the copy
 * over once. Most shows finish only as frames run, so their tasks are stepped under a time limit.
 */
#include "engine/tasks/CancellationTokenSource.h"
#include "game//Scripts/GameComponents.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AdsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AnalyticsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Services/Ads/AdsService.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/ProjectSettingsSource.h"
#include "sdk/Mediation/MediationSdk.h"
#include "support/GameStart.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <optional>

namespace Scripts::Infrastructure::Services::Ads {
namespace {

using Sdk::Mediation::MediationSdk;
using Sdk::Mediation::TestSettings;

// Unusual enough that finding it in a log line means it came from the settings. The same goes for
// the token below.
constexpr const char* SdkKey = "SDKKEY-recognisable-7Q3";
constexpr const char* AppToken = "APPTOKEN-recognisable-9Z1";
// The full placement name; the settings written in SetUp hold just its tail, during_video.
constexpr const char* InterstitialPlace = "ad_interstitial_during_video";
constexpr const char* RewardedPlace = "ad_rewarded_before_video";
// Half the lowest float, about -1.7e38: what both last shown times read until a show has counted.
// Halving keeps a time difference taken from it well within range.
constexpr float NeverShown = std::numeric_limits<float>::lowest() / 2;
using Lines = std::vector<std::string>;

// The analytics and ads services installed as the bootstrap installs them, on settings with
// recognisable secrets, over the SDK stand-in with settings each test may change.
class AdsServiceTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::PrepareGame(Runtime());
        _dataHome.emplace("XDG_DATA_HOME", TempDir().c_str());
        // The formatter reads a doubled brace as a literal one, so just the two single pairs are
        // filled, in order: the app token, then the SDK key.
        WriteResource("project_settings.json", fmt::format(R"({{
            "AttributionSettings": {{"AppToken": "{}", "AttributionEnvironment": 0, "AttributionLogLevel": 1}},
            "MediationSettings": {{"SDKKey": "{}", "AndroidInterstitialId": "inter-unit", "AndroidBannerId": "banner-unit",
                                  "AndroidRewardedId": "rewarded-unit"}},
            "rewardedKeys": [{{"id": 0, "key": "before_video"}}], "interstitialKeys": [{{"id": 0, "key": "during_video"}}],
            "eventTokenKeys": [{{"id": 0, "key": "level_started", "token": "t"}}], "eventParamKeys": [{{"id": 0, "key": "level"}}]
        }})",
                                                           AppToken, SdkKey));
        // The two templates have to be in place before the install, because the installers clone
        // them.
        WriteResource("Services/AnalyticsService.json",
                      R"({"name": "AnalyticsService", "components": [{"type": "AnalyticsService"}]})");
        WriteResource(
            "Services/AdsService.json",
            R"({"name": "AdsService", "components": [{"type": "AdsService", "settings": {"DebugLog": true}}]})");
        // The times that tests count with: start-up takes 0.1 s, a load 0.5 s, an interstitial
        // stays up for 5 s, a rewarded card for 15 s with its reward at 10 s.
        _sdkSettings.initializeLatency = 0.1f;
        _sdkSettings.loadLatency = 0.5f;
        _sdkSettings.interstitialDisplayTime = 5;
        _sdkSettings.rewardedDisplayTime = 15;
        _sdkSettings.rewardWatchTime = 10;
    }
    void TearDown() override {
        // The pointer is borrowed from a component that goes with the world, so it is dropped
        // first.
        _service = nullptr;
        Scripts::ResetProcessState();
        EngineFixture::TearDown();
    }

    // The order matters: the SDK gets its settings before a service can start it, and the
    // instantiator comes before the installers that clone with it.
    void Install() {
        Sdk().SetTestSettings(_sdkSettings);
        Initialization::Installers::InstantiatorInstaller().InstallBindings();
        Engine::SceneObject* root = World().CreateObject("Infrastructure");
        Initialization::Installers::AnalyticsInstaller(root).InstallBindings();
        Initialization::Installers::AdsInstaller(root).InstallBindings();
        _service = dynamic_cast<AdsService*>(DiContainer::Get<IAdsService>().Get());
        // A failed assertion in a helper leaves the helper, not the test that called it.
        ASSERT_NE(_service, nullptr);
        ASSERT_NE(_service->Ads(), nullptr);
        MediationAds& ads = *_service->Ads();
        // The adapter's five events go into one list, so tests can compare their order across
        // kinds and not just their number.
        ads.AdStarted.Add([this] { _events.push_back("AdStarted"); });
        ads.AdEnded.Add([this] { _events.push_back("AdEnded"); });
        ads.AdFailed.Add([this] { _events.push_back("AdFailed"); });
        ads.InterStarted.Add([this] { _events.push_back("InterStarted"); });
        ads.InterHidden.Add([this] { _events.push_back("InterHidden"); });
        // Counted at the SDK and not at the adapter, so a load shows up here whatever the adapter
        // makes of it.
        Sdk().Interstitial.Loaded.Add([this](const std::string&, const auto&) { ++_interLoads; });
        Sdk().Rewarded.Loaded.Add([this](const std::string&, const auto&) { ++_rewardedLoads; });
    }
    // Installed, initialised and both ads loaded.
    void InstallReady() {
        Install();
        // At these latencies the service is ready within 0.75 s, so two seconds leave a wide
        // margin.
        Advance(2);
        ASSERT_TRUE(_service->IsReady());
        ASSERT_TRUE(_service->IsInterstitialAvailable());
        ASSERT_TRUE(_service->IsRewardedAvailable());
        // Clears what the install and the first loads recorded, so a test that expects one load or
        // two log lines sees just its own.
        _events.clear();
        _interLoads = _rewardedLoads = 0;
        Log().Clear();
    }
    // Reads the settings, changes them and sets them back whole. It takes a plain function
    // pointer, so the lambdas passed in can't capture anything.
    void ChangeSdk(void (*change)(TestSettings&)) {
        TestSettings settings = Sdk().GetTestSettings();
        change(settings);
        Sdk().SetTestSettings(settings);
    }

    template <typename T>
    void RunUntilDone(Engine::Task<T>& task, double maxSeconds = 60) {
        // The limit counts frames, not game time, so it also holds while a rewarded ad has the
        // time scale at 0. A task that is already complete takes no step.
        for (int frames = 0; !task.IsCompleted() && frames < maxSeconds / FrameSeconds; ++frames) Step();
        ASSERT_TRUE(task.IsCompleted());
    }

    static MediationSdk& Sdk() { return MediationSdk::Current(); }
    IAdsService& Service() { return *_service; }

    // Optional because it is filled in SetUp; it stays in force until the fixture itself is
    // destroyed, after TearDown.
    std::optional<TestSupport::ScopedEnv> _dataHome;
    TestSettings _sdkSettings;
    AdsService* _service = nullptr;
    std::vector<std::string> _events;
    int _interLoads = 0;
    int _rewardedLoads = 0;
};

TEST_F(AdsServiceTest, AnInterstitialShowBeforeReadyGoesToTheAdapterWhichShowsAnAdItHasLoaded) {
    // The service is ready only after its adapter's whole lazy loading; an interstitial that
    // loads quickly is in the adapter's hands before that.
    _sdkSettings.loadLatency = 0.05f;
    Install();
    // Stops at the first frame on which the SDK holds an interstitial, to land in the short gap
    // before the service calls itself ready.
    for (int frames = 0; frames < 120 && !Sdk().IsInterstitialReady("inter-unit"); ++frames) Step();
    ASSERT_TRUE(Sdk().IsInterstitialReady("inter-unit"));
    ASSERT_FALSE(Service().IsReady());
    EXPECT_FALSE(Service().IsInterstitialAvailable());

    // Readiness governs what the service reports as available, but not the show: that is passed
    // on, and an ad is shown although availability was just denied.
    Engine::Task<> show = Service().AsyncShowInterstitial(InterstitialPlace, {});
    RunUntilDone(show, 10);
    EXPECT_EQ(std::count(_events.begin(), _events.end(), "InterStarted"), 1) << "the adapter showed its ad";
    EXPECT_EQ(std::count(_events.begin(), _events.end(), "InterHidden"), 1);
}

TEST_F(AdsServiceTest, NotAvailableBeforeReadyAndAShowThenEndsWithoutAnAd) {
    Install();
    EXPECT_FALSE(Service().IsReady());
    EXPECT_TRUE(Service().AdsIsActive());
    EXPECT_FALSE(Service().IsInterstitialAvailable());
    EXPECT_FALSE(Service().IsRewardedAvailable());
    EXPECT_FLOAT_EQ(Service().LastTimeInterstitialShown(), NeverShown);
    EXPECT_FLOAT_EQ(Service().LastTimeRewardedShown(), NeverShown);

    Engine::Task<> show = Service().AsyncShowInterstitial(InterstitialPlace, {});
    // Nothing has loaded yet, so the show has to end within a few frames, without an error and
    // without waiting for a load.
    RunUntilDone(show, 0.1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    // Both lines are logged even though no ad appeared, so they mark the call, not a card.
    EXPECT_EQ(Log().Count("Show Interstitial"), 1);
    EXPECT_EQ(Log().Count("Hide Interstitial"), 1);
    EXPECT_FLOAT_EQ(Service().LastTimeInterstitialShown(), NeverShown);

    Service().ShowBanner();
    // The early banner request is not remembered either: the service becomes ready during these
    // two seconds and still no banner appears.
    Advance(2);
    EXPECT_TRUE(Sdk().VisibleBanners().empty()) << "a banner show before ready does nothing";
    EXPECT_TRUE(Service().IsReady());
    EXPECT_TRUE(Service().IsInterstitialAvailable());
    EXPECT_TRUE(Service().IsRewardedAvailable());
}

TEST_F(AdsServiceTest, ReadyAfterTheLazyLoadingWhichCreatesATransparentBottomBanner) {
    Install();
    // 0.7 s is just too early and 0.75 s is enough, which pins readiness to a window of 0.05 s.
    Advance(0.1 + 0.6);
    EXPECT_FALSE(Service().IsReady());
    Advance(0.05);
    EXPECT_TRUE(Service().IsReady());
    // Set during the lazy loading, so another test can tell from this value whether that loading
    // went on.
    EXPECT_EQ(Sdk().BannerExtraParameter("banner-unit", "adaptive_banner"), "true");
    Service().ShowBanner();
    Advance(0.5);
    auto banners = Sdk().VisibleBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "banner-unit");
    EXPECT_EQ(banners[0].position, Sdk::Mediation::BannerPosition::BottomCenter);
    EXPECT_EQ(banners[0].background, (Sdk::Mediation::Color{0, 0, 0, 0}));
    Service().HideBanner();
    EXPECT_TRUE(Sdk().VisibleBanners().empty());
}

TEST_F(AdsServiceTest, InterstitialCompletesWhenClosedAndIsLoadedAgain) {
    InstallReady();
    Engine::Task<> show = Service().AsyncShowInterstitial(InterstitialPlace, {});
    Step(2);
    ASSERT_TRUE(Sdk().Card());
    EXPECT_EQ(Sdk().Card()->placement, InterstitialPlace);
    EXPECT_EQ(_events, (Lines{"AdStarted", "InterStarted"}));
    RunUntilDone(show);
    EXPECT_EQ(_events, (Lines{"AdStarted", "InterStarted", "AdEnded", "InterHidden"}));
    EXPECT_NEAR(Service().LastTimeInterstitialShown(), Engine::Time::TimeSinceStart(), 0.1);
    EXPECT_EQ(Log().Texts(), (Lines{"Show Interstitial", "Hide Interstitial"}));
    // Slightly more than the 0.5 s load latency, so the reload must have begun as soon as the card
    // closed.
    Advance(0.6);
    EXPECT_EQ(_interLoads, 1);
    EXPECT_TRUE(Service().IsInterstitialAvailable());
}

TEST_F(AdsServiceTest, FailedLoadsRetryWithADoublingDelayCappedAt64Seconds) {
    // No load succeeds and each answer comes without latency, so the gaps between failures are
    // almost purely the retry delays.
    _sdkSettings.fillChance = 0;
    _sdkSettings.loadLatency = 0;
    std::vector<double> failures;
    Install();
    Sdk().Interstitial.LoadFailed.Add(
        [&](const std::string&, const auto&) { failures.push_back(Engine::Time::TimeSinceStart()); });
    // Gives the gaps between neighbouring failures, beginning at the given index: failures at 1, 3
    // and 7 give 2 and 4 from index 0. Fewer than two failures give an empty list.
    auto gapsAfter = [&](size_t from) {
        std::vector<double> gaps;
        for (size_t i = from + 1; i < failures.size(); ++i) gaps.push_back(failures[i] - failures[i - 1]);
        return gaps;
    };
    // Sizes are compared first, as the loop indexes both lists. An expected 2 s at 60 frames a
    // second means about 2.033 s, give or take 0.025 s.
    auto expectGaps = [&](const std::vector<double>& gaps, const std::vector<double>& expected) {
        ASSERT_EQ(gaps.size(), expected.size());
        // The delay counts from the frame after the failure, and the stand-in answers a frame later.
        for (size_t i = 0; i < gaps.size(); ++i)
            EXPECT_NEAR(gaps[i], expected[i] + 2 * FrameSeconds, 1.5 * FrameSeconds) << i;
    };

    // 192 s in all. The first failure falls within the first second; the retries add up to 190 s
    // plus a few frames, giving eight failures and seven gaps. The second 64 shows the cap, and
    // the next retry lies far beyond the end.
    Advance(1 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    expectGaps(gapsAfter(0), {2, 4, 8, 16, 32, 64, 64});

    ChangeSdk([](TestSettings& s) { s.fillChance = 1; });
    // The pending retry is at most 64 s away, so it falls within this wait and now succeeds.
    Advance(64);
    ASSERT_TRUE(Service().IsInterstitialAvailable());
    ChangeSdk([](TestSettings& s) { s.fillChance = 0; });
    // Also the index of the first failure still to come, so the gaps below start there and leave
    // out the long waits from before.
    const size_t beforeShow = failures.size();
    Engine::Task<> show = Service().AsyncShowInterstitial(InterstitialPlace, {});
    RunUntilDone(show);
    // Failures come at about 0, 2 and 6 s, the next only at 14 s. That the gaps start at 2 again
    // shows that the successful load reset the delay.
    Advance(2 + 4 + 0.5);
    ASSERT_GE(failures.size(), beforeShow + 3);
    expectGaps(gapsAfter(beforeShow), {2, 4});
}

TEST_F(AdsServiceTest, DestroyedMidLoadingRequestsNothingMore) {
    _sdkSettings.fillChance = 0;
    _sdkSettings.loadLatency = 0;
    Install();
    int failures = 0;
    auto count = [&](const std::string&, const auto&) { ++failures; };
    Sdk().Interstitial.LoadFailed.Add(count);
    Sdk().Rewarded.LoadFailed.Add(count);
    Advance(0.4);  // the rewarded load failed and waits to retry; the lazy loading waits for its next step
    ASSERT_EQ(failures, 1);
    ASSERT_FALSE(Service().IsReady());

    _service->Object().Destroy();
    _service = nullptr;
    // The container would otherwise still hold the service that was just destroyed.
    DiContainer::ResetForTests();
    // Longer than the longest retry delay of 64 s, so a retry that survived the adapter would have
    // fired by now.
    Advance(70);
    EXPECT_EQ(failures, 1) << "a load asked for by the destroyed adapter";
    EXPECT_EQ(Sdk().BannerExtraParameter("banner-unit", "adaptive_banner"), "") << "the lazy loading went on";
}

TEST_F(AdsServiceTest, RewardThenHiddenEarnsTheRewardAndStopsTimeWhileOpen) {
    InstallReady();
    Engine::Task<bool> show = Service().AsyncShowRewarded(RewardedPlace, {});
    // Checked without a step: time stops inside the call, before the card has had a frame to
    // appear.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_EQ(_events, (Lines{"AdStarted"}));
    const double startedAt = Engine::Time::TimeSinceStart();
    // Frames go on although the time scale is 0, so the card's own clock runs: 9 s is just short
    // of the reward at 10 s.
    Advance(9);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_FALSE(show.IsCompleted());
    Advance(1.1);  // the reward, which the game hears of once the card has gone
    EXPECT_FALSE(show.IsCompleted()) << "the game is paused under the card";
    EXPECT_EQ(_rewardedLoads, 0);
    // 9 + 1.1 + 4.9 makes the full 15 s of the card; the call below allows for the few frames
    // until the task completes.
    Advance(4.9);  // hidden
    RunUntilDone(show, 1);
    EXPECT_TRUE(show.Result());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_NEAR(Service().LastTimeRewardedShown(), startedAt, 0.05) << "game time stood still under the ad";

    Advance(0.6);  // the reload
    // AdEnded comes twice, once for the reward and once for the hiding. With no reward, as in the
    // early ends below, it comes once.
    EXPECT_EQ(_events, (Lines{"AdStarted", "AdEnded", "AdEnded"}));
    EXPECT_EQ(_rewardedLoads, 1);
    EXPECT_EQ(Log().Texts(), (Lines{"Show Rewarded ad_rewarded_before_video",
                                    "Hide Rewarded ad_rewarded_before_video with result True"}));
}

// One way for a rewarded ad to end without a reward: the SDK change that causes it and the exact
// events it must produce.
struct EarlyEndCase {
    const char* name;
    void (*change)(TestSettings&);
    Lines events;
    // Lets a failure name the case; without it the test library would print the raw bytes of the
    // struct.
    friend void PrintTo(const EarlyEndCase& c, std::ostream* os) { *os << c.name; }
};

class AdsRewardedEarlyEndTest : public AdsServiceTest, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(AdsRewardedEarlyEndTest, NoRewardMeansFalseAFailureAndAReload) {
    InstallReady();
    // Changed only after the ad has loaded under normal settings, so the show is what goes
    // differently, not the load.
    ChangeSdk(GetParam().change);
    Engine::Task<bool> show = Service().AsyncShowRewarded(RewardedPlace, {});
    RunUntilDone(show);
    EXPECT_FALSE(show.Result());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1);
    // An ad that was up but earned nothing does not count as shown.
    EXPECT_FLOAT_EQ(Service().LastTimeRewardedShown(), NeverShown);
    // Leaves time for a reward that arrives late as well as for the 0.5 s reload.
    Advance(2);
    EXPECT_EQ(_events, GetParam().events);
    EXPECT_EQ(_rewardedLoads, 1);
    EXPECT_EQ(Log().Count("Hide Rewarded ad_rewarded_before_video with result False"), 1);
}

// The first card closes at 6 s, before the reward due at 10 s. In the second case the late reward
// still raises its AdEnded, but after the failure, when the answer is already false. The last
// argument turns each name into part of the test's name, so names must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(Ends, AdsRewardedEarlyEndTest,
                         ::testing::Values(EarlyEndCase{"ClosedBeforeTheReward",
                                                        [](TestSettings& s) { s.rewardedDisplayTime = 6; },
                                                        {"AdStarted", "AdEnded", "AdFailed"}},
                                           // The adapter counts only a reward that comes before the ad is hidden.
                                           EarlyEndCase{"RewardAfterHidden",
                                                        [](TestSettings& s) { s.rewardAfterHidden = true; },
                                                        {"AdStarted", "AdEnded", "AdFailed", "AdEnded"}},
                                           EarlyEndCase{"DisplayFailed",
                                                        [](TestSettings& s) { s.displayFailureChance = 1; },
                                                        {"AdStarted", "AdEnded", "AdFailed"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsServiceTest, RewardedWithNothingLoadedAnswersFalseAtOnceAndLeavesTheTimeScale) {
    _sdkSettings.fillChance = 0;
    Install();
    // Ready even though no load succeeds: readiness waits for the loading steps, not for an ad.
    Advance(2);
    ASSERT_TRUE(Service().IsReady());
    // Not 1, so a show that stopped time and then simply set it back to 1 would be noticed.
    Engine::Time::SetTimeScale(0.5f);
    Engine::Task<bool> show = Service().AsyncShowRewarded(RewardedPlace, {});
    // No step in between: with nothing to show, the task is already complete when the call
    // returns.
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_FALSE(show.Result());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(Log().Count("Show Rewarded ad_rewarded_before_video"), 1);
    // Unlike an interstitial with no ad, this early answer logs no closing line.
    EXPECT_FALSE(Log().Contains("Hide Rewarded"));
}

TEST_F(AdsServiceTest, ASecondInterstitialShowReplacesThePendingResult) {
    _sdkSettings.readyUntilDisplayed = true;
    InstallReady();
    Engine::CancellationTokenSource firstCaller;
    Engine::Task<> first = Service().AsyncShowInterstitial(InterstitialPlace, firstCaller.Token());
    // Made with no frame after the first, so both callers wait on an adapter that keeps a single
    // pending result.
    Engine::Task<> second = Service().AsyncShowInterstitial(InterstitialPlace, {});
    // The SDK refuses the second card; its result goes to the newer waiter once the first card has gone.
    RunUntilDone(second, 6);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(Service().LastTimeInterstitialShown(), NeverShown);

    // Past the 5 s display time. The first card was really shown, but with its waiter replaced
    // nobody records the time.
    Advance(6);  // the first card closes, with no waiter left for it
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FLOAT_EQ(Service().LastTimeInterstitialShown(), NeverShown);
    // The replaced task gets no result any more, so its own token is the one thing left that can
    // end it.
    firstCaller.Cancel();
    Step();
    EXPECT_TRUE(first.IsCanceled());
}

TEST_F(AdsServiceTest, CancellingDuringAnInterstitialEndsItAsCancelledWithoutTheHideLine) {
    InstallReady();
    Engine::CancellationTokenSource caller;
    Engine::Task<> show = Service().AsyncShowInterstitial(InterstitialPlace, caller.Token());
    Advance(1);
    caller.Cancel();
    Step();
    EXPECT_FALSE(show.IsCompleted()) << "the game is paused under the card";
    // With the second before it, this passes the 5 s display time. Cancelling doesn't take the
    // card down; it just changes how the task ends.
    Advance(5);  // the SDK closes the card; the adapter's pending result goes nowhere
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_TRUE(show.IsCanceled());
    EXPECT_EQ(Log().Texts(), (Lines{"Show Interstitial"}));
    // The adapter's events still run to the end, so listeners that paused on the start get their
    // matching end.
    EXPECT_EQ(_events, (Lines{"AdStarted", "InterStarted", "AdEnded", "InterHidden"}));
    EXPECT_FLOAT_EQ(Service().LastTimeInterstitialShown(), NeverShown);
    // Covers the 0.5 s reload; the next show proves that the cancelled one left nothing pending
    // behind.
    Advance(1);
    Engine::Task<> again = Service().AsyncShowInterstitial(InterstitialPlace, {});
    RunUntilDone(again);
    EXPECT_GT(Service().LastTimeInterstitialShown(), NeverShown);
}

TEST_F(AdsServiceTest, CancellingARewardedShowRestoresTheTimeScaleThatWasInForce) {
    InstallReady();
    // At 1 alone, restoring a fixed 1 would pass too; 0.5 shows that the earlier value is
    // remembered.
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Engine::Time::SetTimeScale(scale);
        Engine::CancellationTokenSource caller;
        Engine::Task<bool> show = Service().AsyncShowRewarded(RewardedPlace, caller.Token());
        Step();
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0) << "the game stops under the ad";
        caller.Cancel();
        // The card's full display time, as the cancel reaches the game only after the card has
        // gone.
        Advance(15);  // the game hears of the cancel once the card has gone
        EXPECT_TRUE(show.IsCanceled());
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), scale);
        EXPECT_FALSE(Log().Contains("Hide Rewarded"));
        Advance(5);  // a rewarded ad is loaded again
    }
}

TEST_F(AdsServiceTest, FinishedShowsLeaveNoRegistrationOnTheCallersToken) {
    InstallReady();
    Engine::CancellationTokenSource caller;
    // One token serves six shows, as with a caller that outlives many ads. A callback left by each
    // would make the count 6 and grow with every further show.
    for (int i = 0; i < 3; ++i) {
        Engine::Task<> inter = Service().AsyncShowInterstitial(InterstitialPlace, caller.Token());
        RunUntilDone(inter);
        Engine::Task<bool> rewarded = Service().AsyncShowRewarded(RewardedPlace, caller.Token());
        RunUntilDone(rewarded);
        Advance(2);
    }
    EXPECT_EQ(caller.Token().RegisteredCallbacks(), 0u);
}

TEST_F(AdsServiceTest, FailedRewardedLoadsRetryWithADoublingDelay) {
    _sdkSettings.fillChance = 0;
    _sdkSettings.loadLatency = 0;
    std::vector<double> failures;
    Install();
    Sdk().Rewarded.LoadFailed.Add(
        [&](const std::string&, const auto&) { failures.push_back(Engine::Time::TimeSinceStart()); });
    // 16 s in all: a first failure within the first second, then retries after 2, 4 and 8 s make
    // four failures. The next is due 16 s after the last.
    Advance(1 + 2 + 4 + 8 + 1);
    ASSERT_EQ(failures.size(), 4u);
    const double expected[] = {2, 4, 8};
    // As for interstitials: counted from the frame after the failure, answered a frame later.
    for (size_t i = 1; i < failures.size(); ++i)
        EXPECT_NEAR(failures[i] - failures[i - 1], expected[i - 1] + 2 * FrameSeconds, 1.5 * FrameSeconds) << i;
    ChangeSdk([](TestSettings& s) { s.fillChance = 1; });
    // One second more than the pending 16 s delay, so that retry falls within the wait and loads.
    Advance(17);
    EXPECT_TRUE(Service().IsRewardedAvailable()) << "a success ends the retries";
}

TEST_F(AdsServiceTest, AnInterstitialThatFailsToDisplayEndsInOrderAndLoadsAgain) {
    InstallReady();
    ChangeSdk([](TestSettings& s) { s.displayFailureChance = 1; });
    Engine::Task<> show = Service().AsyncShowInterstitial(InterstitialPlace, {});
    RunUntilDone(show, 1);
    // A display failure ends the task normally, so a caller has no exception to handle; the last
    // shown time is what tells the difference.
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(Service().LastTimeInterstitialShown(), NeverShown);
    // No start events, and the reverse of the order when a card closes, where AdEnded comes before
    // InterHidden.
    EXPECT_EQ(_events, (Lines{"InterHidden", "AdEnded"}));
    Advance(1);
    EXPECT_EQ(_interLoads, 1);
}

TEST_F(AdsServiceTest, NoLogLineOfAWholeRunHoldsTheSdkKeyOrTheAppToken) {
    InstallReady();
    // Half the loads and a fifth of the displays fail, so the lines written on failure are
    // searched as well. No check below depends on which ones fail.
    ChangeSdk([](TestSettings& s) {
        s.fillChance = 0.5f;
        s.displayFailureChance = 0.2f;
    });
    // Brings in the analytics side too, as the app token belongs to its attribution settings.
    DiContainer::Get<Analytics::IAnalyticsService>()->LevelStarted(3);
    for (int round = 0; round < 6; ++round) {
        Engine::Task<> inter = Service().AsyncShowInterstitial(InterstitialPlace, {});
        RunUntilDone(inter);
        Engine::Task<bool> rewarded = Service().AsyncShowRewarded(RewardedPlace, {});
        RunUntilDone(rewarded);
        Advance(3);
    }
    // A banner, a reset of the adapter and a repeated SDK start add whatever lines those paths
    // write.
    Service().ShowBanner();
    _service->Ads()->OnReset();
    Sdk().Initialize();
    Advance(1);
    // Guards the loop below, which would pass without checking anything if the log were empty.
    EXPECT_GT(Log().Lines().size(), 10u);
    for (const std::string& line : Log().Texts()) {
        EXPECT_EQ(line.find(SdkKey), std::string::npos) << line;
        EXPECT_EQ(line.find(AppToken), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace Scripts::Infrastructure::Services::Ads
