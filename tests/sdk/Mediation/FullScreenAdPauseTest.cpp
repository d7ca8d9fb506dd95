/*
 * Puts interstitial and rewarded ads up over a running game and checks that the engine pauses
 * underneath and picks up where it stopped. The fixture initialises the SDK, loads one ad of each
 * kind and logs engine focus and pause events together with ad callbacks in one list, so their
 * relative order can be compared. Tests then show an ad, step frames and compare that list, the
 * pause state, the video frame or the game clock.
 */
#include "engine/platform/EventPump.h"
#include "sdk/Mediation/MediationSdk.h"
#include "support/VideoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Sdk::Mediation {
namespace {

// A level's video playing when a full-screen ad goes up over it.
class FullScreenAdPauseTest : public VideoTests::VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        auto& pump = Engine::EventPump::Of(Runtime());
        pump.FocusChanged.Add([this](bool focus) { _cycle.push_back(focus ? "focus" : "unfocus"); });
        pump.PauseChanged.Add([this](bool paused) { _cycle.push_back(paused ? "pause" : "resume"); });
        Sdk().Interstitial.Hidden.Add([this](const std::string&, const AdInfo&) { _cycle.push_back("hidden"); });
        Sdk().Rewarded.Hidden.Add([this](const std::string&, const AdInfo&) { _cycle.push_back("hidden"); });
        Sdk().Rewarded.ReceivedReward.Add(
            [this](const std::string&, const Reward&, const AdInfo&) { _cycle.push_back("reward"); });
        Sdk().SetSdkKey("key-1234");
        Sdk().Initialize();
        // Initialisation has to finish first, as a load asked for before it fails instead of
        // waiting.
        Advance(0.2);
        Sdk().LoadInterstitial("inter");
        Sdk().LoadRewarded("rewarded");
        Advance(1);
        ASSERT_TRUE(Sdk().IsInterstitialReady("inter"));
        ASSERT_TRUE(Sdk().IsRewardedReady("rewarded"));
    }

    static MediationSdk& Sdk() { return MediationSdk::Current(); }

    std::vector<std::string> _cycle;
};

TEST_F(FullScreenAdPauseTest, AnInterstitialMidLevelHoldsTheVideoAndGameTimeUntilItCloses) {
    Engine::VideoPlayer& player = MakePlayer("clip_3s");
    player.Play();
    Advance(1);
    // One second of a 30 fps clip is about 30 frames; more than 20 proves the video was moving
    // before the ad has to hold it.
    ASSERT_GT(player.Frame(), 20);

    Sdk().ShowInterstitial("inter", "ad_interstitial_level_end");
    Step();
    ASSERT_TRUE(Sdk().Card());
    EXPECT_EQ(_cycle, (std::vector<std::string>{"unfocus", "pause"}));
    // Taken after the frame that paused the game, so both values can be compared exactly later.
    const long long frame = player.Frame();
    const double gameTime = Runtime().GetClock().TimeSinceStart();

    Advance(4.9);
    EXPECT_TRUE(Sdk().Card()) << "the ad runs on unscaled time";
    EXPECT_NEAR(Sdk().Card()->secondsLeft, 0.1, 1e-3);
    EXPECT_EQ(player.Frame(), frame) << "the level's video holds under the ad";
    EXPECT_EQ(Runtime().GetClock().TimeSinceStart(), gameTime);

    Advance(0.2);
    EXPECT_FALSE(Sdk().Card()) << "the card closes after its display time though the game is paused";
    // The game resumes and regains focus before Hidden is delivered, so a Hidden handler already
    // finds it running.
    EXPECT_EQ(_cycle, (std::vector<std::string>{"unfocus", "pause", "resume", "focus", "hidden"}));
    Advance(0.5);  // 0.6 s of play since the card went, 18 frames of a 30 fps clip
    EXPECT_NEAR(player.Frame() - frame, 18, 1) << "the video plays on from where it was";
    EXPECT_NEAR(Runtime().GetClock().TimeSinceStart() - gameTime, 0.6, 0.02);
}

TEST_F(FullScreenAdPauseTest, ARewardedCardClosedByItsButtonWhileTheGameIsPausedEndsThePause) {
    Sdk().ShowRewarded("rewarded", "ad_rewarded_coins");
    Step();
    ASSERT_TRUE(Runtime().Loop().Paused());
    // Long enough to earn the reward but not for the card to end by itself, so "hidden" is still
    // absent and the button does the closing.
    Advance(10.5);
    EXPECT_EQ(_cycle, (std::vector<std::string>{"unfocus", "pause", "reward"})) << "watched long enough";
    EXPECT_TRUE(Sdk().PressClose());
    Step();
    EXPECT_FALSE(Sdk().Card());
    EXPECT_FALSE(Runtime().Loop().Paused());
    EXPECT_EQ(_cycle, (std::vector<std::string>{"unfocus", "pause", "reward", "resume", "focus", "hidden"}));
}

TEST_F(FullScreenAdPauseTest, TheBackKeyClosesTheCardOnlyOnceItsCloseButtonIsLiveAndNeverReachesTheGame) {
    TestSettings settings = Sdk().GetTestSettings();
    // With no automatic close, only the back key can take the card down here.
    settings.autoClose = false;
    settings.closableAfter = 2;
    Sdk().SetTestSettings(settings);
    int gameBack = 0;
    Engine::EventPump::Of(Runtime()).BackPressed.Add([&] { ++gameBack; });
    Sdk().ShowInterstitial("inter", "ad_interstitial_level");
    Step();
    ASSERT_TRUE(Sdk().Card());
    auto pushBack = [] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_ESCAPE;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&event);
    };
    pushBack();
    Step();
    EXPECT_TRUE(Sdk().Card()) << "the close button is not live yet";
    Advance(2.1);
    ASSERT_TRUE(Sdk().Card()->closable);
    pushBack();
    Step();
    Step();
    EXPECT_FALSE(Sdk().Card());
    // Counts both presses so far: neither the refused one nor the one that closed the card got
    // through.
    EXPECT_EQ(gameBack, 0);
    EXPECT_EQ(_cycle.back(), "hidden");
    pushBack();  // no card: the game's again
    Step();
    EXPECT_EQ(gameBack, 1);
}

TEST_F(FullScreenAdPauseTest, AnAdThatFailsToDisplayNeverPausesTheGame) {
    TestSettings settings = Sdk().GetTestSettings();
    settings.displayFailureChance = 1;
    Sdk().SetTestSettings(settings);
    Sdk().ShowInterstitial("inter", "ad_interstitial_level_end");
    // Runs on for many frames, so that a pause arriving late would be caught too.
    Advance(1);
    EXPECT_FALSE(Runtime().Loop().Paused());
    EXPECT_TRUE(_cycle.empty());
}

}  // namespace
}  // namespace Sdk::Mediation
