/*
 * Drives the mediation SDK through initialising, loading, showing and closing ads, and compares
 * the callbacks it delivers with exact expected lists. The main fixture turns each callback into a
 * string in one shared list, so order is checked across interstitials, rewarded ads and banners. A
 * typical test adjusts the test settings, makes a call, steps frames and then reads the list,
 * because results arrive in a later frame and not inside the call. Ads must be initialised, then
 * loaded, then shown, and helpers bring the SDK to those states. Separate tests cover reading the
 * settings from JSON.
 */
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"
#include "sdk/Mediation/MediationSdk.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace Sdk::Mediation {
namespace {

// Uses short, known latencies so tests can count frames: at 60 frames a second, initialising takes
// 6 frames and a load 30.
class MediationSdkTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Fields not set here keep their defaults, which tests rely on, such as the 5 s an
        // interstitial stays up.
        TestSettings settings;
        settings.initializeLatency = 0.1f;
        settings.loadLatency = 0.5f;
        Sdk().SetTestSettings(settings);
        Record();
    }

    MediationSdk& Sdk() { return MediationSdk::Current(); }
    TestSettings Settings() { return Sdk().GetTestSettings(); }

    // Waits 0.2 s, past the 0.1 s latency, then empties the list so that a test's expectations
    // start with its own ad callbacks. A failed ASSERT in a helper leaves only the helper; the
    // calling test carries on.
    void InitializeSdk() {
        Sdk().SetSdkKey("key-1234");
        Sdk().Initialize();
        Advance(0.2);
        ASSERT_TRUE(Sdk().IsInitialized());
        _calls.clear();
    }

    // Every callback, as "kind.callback:unit[:detail]", in the order delivered.
    void Record() {
        // The detail differs by callback: an interstitial's display adds its placement, load and
        // display failures of interstitials and rewarded ads add the error code, and a reward adds
        // its label. The others, banner load failures included, stop at the unit id.
        auto& sdk = Sdk();
        sdk.Initialized.Add([this](const SdkConfiguration& c) { _calls.push_back("initialized"); });
        sdk.Interstitial.Loaded.Add([this](const std::string& id, const AdInfo&) { Call("inter.loaded", id); });
        sdk.Interstitial.LoadFailed.Add([this](const std::string& id, const ErrorInfo& e) {
            Call("inter.loadFailed", id, std::to_string(e.code));
        });
        sdk.Interstitial.Displayed.Add(
            [this](const std::string& id, const AdInfo& info) { Call("inter.displayed", id, info.placement); });
        sdk.Interstitial.DisplayFailed.Add([this](const std::string& id, const ErrorInfo& e, const AdInfo&) {
            Call("inter.displayFailed", id, std::to_string(e.code));
        });
        sdk.Interstitial.Hidden.Add([this](const std::string& id, const AdInfo&) { Call("inter.hidden", id); });
        sdk.Interstitial.Clicked.Add([this](const std::string& id, const AdInfo&) { Call("inter.clicked", id); });
        sdk.Interstitial.RevenuePaid.Add([this](const std::string& id, const AdInfo&) { Call("inter.revenue", id); });
        sdk.Rewarded.Loaded.Add([this](const std::string& id, const AdInfo&) { Call("rewarded.loaded", id); });
        sdk.Rewarded.LoadFailed.Add([this](const std::string& id, const ErrorInfo& e) {
            Call("rewarded.loadFailed", id, std::to_string(e.code));
        });
        sdk.Rewarded.Displayed.Add([this](const std::string& id, const AdInfo&) { Call("rewarded.displayed", id); });
        sdk.Rewarded.DisplayFailed.Add([this](const std::string& id, const ErrorInfo& e, const AdInfo&) {
            Call("rewarded.displayFailed", id, std::to_string(e.code));
        });
        sdk.Rewarded.Hidden.Add([this](const std::string& id, const AdInfo&) { Call("rewarded.hidden", id); });
        sdk.Rewarded.ReceivedReward.Add(
            [this](const std::string& id, const Reward& r, const AdInfo&) { Call("rewarded.reward", id, r.label); });
        sdk.Rewarded.RevenuePaid.Add([this](const std::string& id, const AdInfo&) { Call("rewarded.revenue", id); });
        sdk.Banner.Loaded.Add([this](const std::string& id, const AdInfo&) { Call("banner.loaded", id); });
        sdk.Banner.LoadFailed.Add([this](const std::string& id, const ErrorInfo&) { Call("banner.loadFailed", id); });
        sdk.Banner.Clicked.Add([this](const std::string& id, const AdInfo&) { Call("banner.clicked", id); });
        sdk.Banner.Expanded.Add([this](const std::string& id, const AdInfo&) { Call("banner.expanded", id); });
        sdk.Banner.Collapsed.Add([this](const std::string& id, const AdInfo&) { Call("banner.collapsed", id); });
        sdk.Banner.RevenuePaid.Add([this](const std::string& id, const AdInfo&) { Call("banner.revenue", id); });
    }
    // An empty detail drops its colon as well: "inter.loaded" for "inter" becomes
    // "inter.loaded:inter", while a detail of "-5" is appended as ":-5".
    void Call(const std::string& what, const std::string& id, const std::string& detail = {}) {
        _calls.push_back(what + ":" + id + (detail.empty() ? "" : ":" + detail));
    }

    // Needs an initialised SDK and a load latency of at most 0.5 s. The loaded callback stays in
    // the list, so tests that compare the whole list clear it afterwards.
    void LoadedInterstitial(const std::string& id) {
        Sdk().LoadInterstitial(id);
        Advance(0.5);
        ASSERT_TRUE(Sdk().IsInterstitialReady(id));
    }
    void LoadedRewarded(const std::string& id) {
        Sdk().LoadRewarded(id);
        Advance(0.5);
        ASSERT_TRUE(Sdk().IsRewardedReady(id));
    }

    using Calls = std::vector<std::string>;
    Calls _calls;
};

TEST_F(MediationSdkTest, InitialisedNotificationComesOnceOnALaterFrame) {
    Sdk().SetSdkKey("key-1234");
    Sdk().Initialize();
    EXPECT_TRUE(_calls.empty());
    Step(5);  // 0.083 s
    EXPECT_TRUE(_calls.empty());
    EXPECT_FALSE(Sdk().IsInitialized());
    // The sixth frame brings the time to 0.1 s, the initialise latency.
    Step(1);
    EXPECT_EQ(_calls, Calls{"initialized"});
    EXPECT_TRUE(Sdk().IsInitialized());

    // A second call only logs; the list must still hold a single notification after another
    // second.
    Sdk().Initialize();
    Advance(1);
    EXPECT_EQ(_calls, Calls{"initialized"});
    EXPECT_TRUE(Log().Contains("already initialised"));
}

TEST_F(MediationSdkTest, InitialiseWithoutKeyNeverNotifies) {
    Sdk().Initialize();
    Advance(1);
    EXPECT_TRUE(_calls.empty());
    EXPECT_FALSE(Sdk().IsInitialized());
    EXPECT_TRUE(Log().Contains("[Mediation] no SDK key; not initialised"));
}

TEST_F(MediationSdkTest, LoadCompletesAfterItsLatencyInUnscaledTime) {
    InitializeSdk();
    Engine::Time::SetTimeScale(0);  // as during a rewarded ad
    Sdk().LoadInterstitial("inter");
    // 29 frames are 0.483 s, just short of the 0.5 s latency; the next one completes the load even
    // though game time stands still.
    Step(29);
    EXPECT_TRUE(_calls.empty());
    EXPECT_FALSE(Sdk().IsInterstitialReady("inter"));
    Step(1);
    EXPECT_EQ(_calls, Calls{"inter.loaded:inter"});
    EXPECT_TRUE(Sdk().IsInterstitialReady("inter"));
    EXPECT_FALSE(Sdk().IsRewardedReady("inter")) << "kinds are separate";
}

TEST_F(MediationSdkTest, LoadBeforeInitialisationFailsOnTheNextFrame) {
    Sdk().LoadRewarded("rewarded");
    EXPECT_TRUE(_calls.empty());
    // The failure does not wait for the load latency: one frame is enough.
    Step();
    EXPECT_EQ(_calls, Calls{"rewarded.loadFailed:rewarded:-5"});
}

// One way for a load to fail, with the exact callback string it must produce. googletest finds
// PrintTo through the argument's type and prints the case name instead of the struct's raw bytes.
struct LoadFailureCase {
    const char* name;
    friend void PrintTo(const LoadFailureCase& c, std::ostream* os) { *os << c.name; }
    float fillChance;
    float loadFailureChance;
    std::string expected;
};

class MediationLoadFailureTest : public MediationSdkTest, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(MediationLoadFailureTest, FailedLoadsReportTheirReason) {
    InitializeSdk();
    // Starts from the current settings so that the fixture's latencies survive; a fresh
    // TestSettings would bring back the defaults.
    TestSettings settings = Settings();
    settings.fillChance = GetParam().fillChance;
    settings.loadFailureChance = GetParam().loadFailureChance;
    Sdk().SetTestSettings(settings);
    Sdk().LoadInterstitial("inter");
    Advance(0.5);
    EXPECT_EQ(_calls, Calls{GetParam().expected});
    EXPECT_FALSE(Sdk().IsInterstitialReady("inter"));
    // A failed load must not leave the unit stuck as loading, so the second request has to produce
    // a callback of its own.
    Sdk().LoadInterstitial("inter");  // may be asked again
    Advance(0.5);
    EXPECT_EQ(_calls.size(), 2u);
}

// A fill chance of 0 gives the no-fill code 204. The other case would fill for certain, but its
// failure chance of 1 turns the load into -1. The last argument names each test after its case,
// and googletest allows no spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(Reasons, MediationLoadFailureTest,
                         ::testing::Values(LoadFailureCase{"NoFill", 0, 0, "inter.loadFailed:inter:204"},
                                           LoadFailureCase{"InternalError", 1, 1, "inter.loadFailed:inter:-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationSdkTest, SameSeedGivesTheSameFills) {
    // Plays 24 load attempts with an even chance of a fill and returns a copy of the callbacks.
    // Applying the settings must restart the random draws from the seed, or the second run with
    // seed 7 would continue the first one's sequence.
    auto outcomes = [this](std::uint32_t seed) {
        TestSettings settings = Settings();
        settings.seed = seed;
        settings.fillChance = 0.5f;
        // Without latency each load is settled by the single step that follows it.
        settings.loadLatency = 0;
        Sdk().SetTestSettings(settings);
        _calls.clear();
        for (int i = 0; i < 24; ++i) {
            Sdk().LoadInterstitial("inter");
            Step();
            // A filled ad is shown and left to run out, 6 s being longer than its 5 s on screen,
            // so that the next round starts with nothing loaded and no card up.
            if (Sdk().IsInterstitialReady("inter")) {
                Sdk().ShowInterstitial("inter", "p");
                Advance(6);
            }
        }
        return _calls;
    };
    InitializeSdk();
    const Calls first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    const auto fills = std::count(first.begin(), first.end(), "inter.loaded:inter");
    // Some attempts must fill and some must not; otherwise two equal runs would say nothing about
    // the seed.
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 24);
}

TEST_F(MediationSdkTest, InterstitialCardStaysUpForItsDisplayTime) {
    InitializeSdk();
    LoadedInterstitial("inter");
    _calls.clear();
    Sdk().ShowInterstitial("inter", "ad_interstitial_level_end");
    EXPECT_TRUE(_calls.empty());
    // The ad stops being ready as soon as it is shown, a frame before its card appears.
    EXPECT_FALSE(Sdk().IsInterstitialReady("inter"));
    Step();
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(_calls, (Calls{"inter.displayed:inter:ad_interstitial_level_end", "inter.revenue:inter"}));

    auto card = Sdk().Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, AdKind::Interstitial);
    EXPECT_EQ(card->placement, "ad_interstitial_level_end");
    // The countdown has not started in the frame that displays the card, so the full 5 s are left.
    EXPECT_FLOAT_EQ(card->secondsLeft, 5);
    EXPECT_FALSE(card->closable);
    EXPECT_FALSE(Sdk().PressClose());

    // After 3 of the 5 s the close button is live and 2 s remain; the next 2 s bring the card to
    // its end.
    Advance(3);
    EXPECT_TRUE(Sdk().Card()->closable);
    EXPECT_NEAR(Sdk().Card()->secondsLeft, 2, 1e-3);
    Advance(2);
    EXPECT_EQ(_calls.back(), "inter.hidden:inter");
    EXPECT_FALSE(Sdk().Card());
    EXPECT_FALSE(Sdk().IsInterstitialReady("inter")) << "a shown ad is used up";
}

TEST_F(MediationSdkTest, CloseButtonEndsTheCardOnTheNextFrame) {
    InitializeSdk();
    LoadedInterstitial("inter");
    Sdk().ShowInterstitial("inter", "p");
    Step();  // displayed
    Advance(3);
    _calls.clear();
    EXPECT_TRUE(Sdk().PressCard());
    ASSERT_TRUE(Sdk().PressClose());
    // Both presses are accepted at once, but their callbacks wait for the next frame.
    EXPECT_TRUE(_calls.empty());
    Step();
    EXPECT_EQ(_calls, (Calls{"inter.clicked:inter", "inter.hidden:inter"}));
}

// One rewarded showing: how long the card stays up, and whether the reward comes before or after
// the hidden callback.
struct RewardedCase {
    const char* name;
    friend void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }
    float displayTime;
    bool rewardAfterHidden;
    std::vector<std::string> expected;  // after displayed and revenue
};

class MediationRewardedTest : public MediationSdkTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(MediationRewardedTest, RewardFollowsTheWatchTime) {
    InitializeSdk();
    TestSettings settings = Settings();
    settings.rewardedDisplayTime = GetParam().displayTime;
    settings.rewardWatchTime = 10;
    settings.rewardAfterHidden = GetParam().rewardAfterHidden;
    Sdk().SetTestSettings(settings);
    LoadedRewarded("rewarded");
    Sdk().ShowRewarded("rewarded", "ad_rewarded_start");
    Step();
    _calls.clear();
    Advance(9.9);
    // At 9.9 s the 10 s watch time is not reached, so nothing may have been reported, except in
    // the case whose card closes after 6 s.
    EXPECT_TRUE(_calls.empty() || GetParam().displayTime < 9.9f);
    // Makes 15.9 s in all, past the longest display time of 15 s, so every card has closed by now.
    Advance(6);
    EXPECT_EQ(_calls, GetParam().expected);
}

// The two 15 s cards outlast the 10 s watch time and differ only in the order of reward and
// hidden. The 6 s card ends before it and earns nothing.
INSTANTIATE_TEST_SUITE_P(
    Orders, MediationRewardedTest,
    ::testing::Values(
        RewardedCase{"RewardThenHidden", 15, false, {"rewarded.reward:rewarded:coins", "rewarded.hidden:rewarded"}},
        RewardedCase{"HiddenThenReward", 15, true, {"rewarded.hidden:rewarded", "rewarded.reward:rewarded:coins"}},
        RewardedCase{"ClosedEarly", 6, false, {"rewarded.hidden:rewarded"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationSdkTest, ARewardedCardCountsDownToItsRewardAndNamesIt) {
    InitializeSdk();
    LoadedRewarded("rewarded");
    Sdk().ShowRewarded("rewarded", "p");
    Step();
    auto card = Sdk().Card();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->closesBySelf) << "nobody could press the button without a window";
    EXPECT_FLOAT_EQ(card->rewardSecondsLeft, 10);
    EXPECT_EQ(card->reward.label, "coins");
    EXPECT_EQ(card->reward.amount, 1);
    Advance(4);
    EXPECT_NEAR(Sdk().Card()->rewardSecondsLeft, 6, 1e-3);
    // 4 s and 6 s make up the 10 s watch time. The countdown must then read exactly 0, and the
    // reward is the latest callback because the card is still up.
    Advance(6);
    EXPECT_EQ(Sdk().Card()->rewardSecondsLeft, 0);
    EXPECT_EQ(_calls.back(), "rewarded.reward:rewarded:coins");
}

TEST_F(MediationSdkTest, RewardedClosedByItsButtonBeforeTheWatchTimeGetsNoReward) {
    InitializeSdk();
    LoadedRewarded("rewarded");
    Sdk().ShowRewarded("rewarded", "p");
    Advance(4);
    _calls.clear();
    ASSERT_TRUE(Sdk().PressClose());
    // Runs well past the moment the reward would have been due, to show that closing early cancels
    // it and does not just delay it.
    Advance(20);
    EXPECT_EQ(_calls, Calls{"rewarded.hidden:rewarded"});
}

TEST_F(MediationSdkTest, ShowFailuresArriveOnTheNextFrame) {
    InitializeSdk();
    // Nothing has been loaded yet, which is reported as -24.
    Sdk().ShowRewarded("rewarded", "p");
    EXPECT_TRUE(_calls.empty());
    Step();
    EXPECT_EQ(_calls, Calls{"rewarded.displayFailed:rewarded:-24"});

    LoadedInterstitial("inter");
    LoadedRewarded("rewarded");
    _calls.clear();
    // Both are asked for in the same frame: the first gets the screen and the second is refused
    // with -23.
    Sdk().ShowInterstitial("inter", "p");
    Sdk().ShowRewarded("rewarded", "p");
    Step();
    EXPECT_EQ(_calls, (Calls{"inter.displayed:inter:p", "inter.revenue:inter", "rewarded.displayFailed:rewarded:-23"}));
    EXPECT_TRUE(Sdk().IsRewardedReady("rewarded")) << "a refused show keeps the loaded ad";

    // Lets the interstitial run out its 5 s, so that the next show is not refused because of it.
    Advance(6);
    TestSettings settings = Settings();
    settings.displayFailureChance = 1;
    Sdk().SetTestSettings(settings);
    _calls.clear();
    Sdk().ShowRewarded("rewarded", "p");
    Advance(1);
    EXPECT_EQ(_calls, Calls{"rewarded.displayFailed:rewarded:-1"});
    // Unlike a refused show, a failed display uses up the loaded ad.
    EXPECT_FALSE(Sdk().IsRewardedReady("rewarded"));
    EXPECT_FALSE(Sdk().Card());
}

TEST_F(MediationSdkTest, BannerIsAVisibleStripOnceLoadedAndShown) {
    // Creating a banner too early is logged and does not throw; the test creates it again once the
    // SDK is initialised.
    Sdk().CreateBanner("banner", BannerPosition::BottomCenter);
    EXPECT_TRUE(Log().Contains("banner banner created before the SDK was initialised"));
    InitializeSdk();

    Sdk().CreateBanner("banner", BannerPosition::BottomCenter);
    Sdk().SetBannerExtraParameter("banner", "adaptive_banner", "true");
    Sdk().SetBannerBackgroundColor("banner", Color{0, 0, 0, 0});
    EXPECT_EQ(Sdk().BannerExtraParameter("banner", "adaptive_banner"), "true");
    // A created banner stays hidden until ShowBanner is called.
    EXPECT_TRUE(Sdk().VisibleBanners().empty());
    Sdk().ShowBanner("banner");
    ASSERT_EQ(Sdk().VisibleBanners().size(), 1u);
    // Showing does not wait for loading: the strip is listed at once, marked as not loaded. No
    // load call is made in this test; the banner loads by itself within the 0.5 s that follow.
    EXPECT_FALSE(Sdk().VisibleBanners()[0].loaded);
    Advance(0.5);
    EXPECT_EQ(_calls, (Calls{"banner.loaded:banner", "banner.revenue:banner"}));
    BannerStrip strip = Sdk().VisibleBanners().at(0);
    EXPECT_TRUE(strip.loaded);
    EXPECT_EQ(strip.position, BannerPosition::BottomCenter);
    EXPECT_EQ(strip.background, (Color{0, 0, 0, 0}));

    _calls.clear();
    ASSERT_TRUE(Sdk().PressBanner("banner"));
    Step(2);
    EXPECT_EQ(_calls, (Calls{"banner.clicked:banner", "banner.expanded:banner", "banner.collapsed:banner"}));

    Sdk().HideBanner("banner");
    EXPECT_TRUE(Sdk().VisibleBanners().empty());
    // A hidden banner refuses the press, though it is still loaded.
    EXPECT_FALSE(Sdk().PressBanner("banner"));
    Sdk().ShowBanner("unknown");
    EXPECT_TRUE(Log().Contains("no banner unknown; show ignored"));
}

TEST_F(MediationSdkTest, UnsubscribedHandlerIsNotCalled) {
    InitializeSdk();
    int calls = 0;
    // Kept in a variable because Remove is given the same handler that Add received.
    Engine::Event<const std::string&, const AdInfo&>::Handler handler = [&](const std::string&, const AdInfo&) {
        ++calls;
    };
    Sdk().Interstitial.Loaded.Add(handler);
    Sdk().Interstitial.Loaded.Remove(handler);
    LoadedInterstitial("inter");
    EXPECT_EQ(calls, 0);
}

// Builds on the plain engine fixture, since MediationSdkTest sets its own settings in SetUp and
// would hide what the file says. Both tests write the file before they ask for
// MediationSdk::Current().
class MediationSettingsFileTest : public TestSupport::EngineFixture {
protected:
    void Write(const std::string& text) { WriteResource("Sdk/mediation_test.json", text); }
};

TEST_F(MediationSettingsFileTest, SettingsComeFromTheResourceFile) {
    Write(R"({"seed": 9, "fillChance": 0.25, "autoClose": false, "rewardLabel": "gems"})");
    const TestSettings& settings = MediationSdk::Current().GetTestSettings();
    EXPECT_EQ(settings.seed, 9u);
    EXPECT_FLOAT_EQ(settings.fillChance, 0.25f);
    EXPECT_FALSE(settings.autoClose);
    EXPECT_EQ(settings.rewardLabel, "gems");
    EXPECT_FLOAT_EQ(settings.loadLatency, TestSettings{}.loadLatency) << "left out: the default";
}

TEST_F(MediationSettingsFileTest, BadFileIsNamedAndTheDefaultsUsed) {
    Write(R"({"fillChance": 1.5})");
    EXPECT_FLOAT_EQ(MediationSdk::Current().GetTestSettings().fillChance, 1);
    // The bad value must give one error, naming the file, the field's path and the allowed range.
    ASSERT_EQ(Log().CountLevel(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(Log().Contains("mediation_test.json: /fillChance: 1.5 is outside 0 to 1"));
}

// Covers a root that is not an object, cut-off text, a number for a boolean, a fractional seed, a
// string for a number and a negative latency. An empty object is valid, as fields left out take
// their defaults.
TEST(MediationSettingsTextTest, RejectsWrongShapes) {
    for (const char* text :
         {"[1]", "{", R"({"autoClose": 1})", R"({"seed": 1.5})", R"({"loadLatency": "1"})", R"({"loadLatency": -1})"})
        EXPECT_THROW(TestSettings::FromJsonText(text, "f.json"), Engine::Error) << text;
    EXPECT_NO_THROW(TestSettings::FromJsonText("{}", "f.json"));
}

}  // namespace
}  // namespace Sdk::Mediation

namespace Sdk::Mediation {
namespace {

// With this setting the ad still counts as ready between the show call and the card. A second show
// in that gap is refused with -23, and only the first placement is displayed.
TEST_F(MediationSdkTest, ReadyUntilDisplayedKeepsAnsweringReadyUntilTheCardIsUp) {
    InitializeSdk();
    TestSettings settings = Settings();
    settings.readyUntilDisplayed = true;
    Sdk().SetTestSettings(settings);
    LoadedInterstitial("inter");
    _calls.clear();
    Sdk().ShowInterstitial("inter", "first");
    EXPECT_TRUE(Sdk().IsInterstitialReady("inter"));
    Sdk().ShowInterstitial("inter", "second");
    Step();
    EXPECT_EQ(_calls, (Calls{"inter.displayed:inter:first", "inter.revenue:inter", "inter.displayFailed:inter:-23"}));
    EXPECT_FALSE(Sdk().IsInterstitialReady("inter"));
}

}  // namespace
}  // namespace Sdk::Mediation
