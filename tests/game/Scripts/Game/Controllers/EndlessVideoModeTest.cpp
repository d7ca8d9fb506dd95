/*
 * Plays the endless video mode in simulated time and checks when interstitials are offered, that
 * the level waits under one, and which clip comes next. Each test writes the ad network's
 * settings, starts the game at a stored level and steps frames until the log holds enough of the
 * expected lines. A game's course is read from those lines: "ready" when its video can play, "SHOW
 * INTER" at each offer, "finish" at its end. A second "ready" therefore means that the first game
 * is over and the next one is loaded.
 */
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/Game/Controllers/IGameController.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityVideoLevelState.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "sdk/Mediation/MediationSdk.h"
#include "support/GameFlowFixture.h"
#include "support/VirtualGamepad.h"

#include <gmock/gmock.h>

namespace {

using Scripts::Infrastructure::Initialization::GameStarter;
using Scripts::Infrastructure::StateMachine::States::InfinityVideoLevelState;
using Scripts::UI::Screens::VideoScreen;
using Scripts::UI::System::UISystem;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Interstitials that complete at once: the ad network never fills.
constexpr const char* NoFill = R"({ "fillChance": 0, "loadLatency": 0.2 })";
// Every interstitial fills and stays up for half a minute.
constexpr const char* LongAds = R"({ "fillChance": 1, "loadLatency": 0.2, "interstitialDisplayTime": 30 })";

class EndlessVideoModeTest : public TestSupport::GameFlowFixture {
protected:
    // Null while any other state is active, so it is of use only once the video level state has
    // been entered.
    Scripts::Game::Controllers::IGameController* Controller() {
        auto* state = dynamic_cast<InfinityVideoLevelState*>(GameStarter::Machine()->ActiveState());
        return state ? state->GameController() : nullptr;
    }
    VideoScreen* Screen() { return UISystem::Get<VideoScreen>(); }
    // Gives the times of the lines with this text in seconds after the first "ready", for the
    // first game only: lines after its "ready" and up to its "finish", if that has come. A line at
    // 12 s with "ready" at 2 s gives 10. At least one "ready" must have been logged.
    std::vector<double> SinceFirstReady(const std::string& text) {
        const double ready = TimesOf("ready").at(0);
        std::vector<double> times;
        for (double t : TimesOf(text))
            if (t > ready && (TimesOf("finish").empty() || t <= TimesOf("finish")[0])) times.push_back(t - ready);
        return times;
    }
};

TEST_F(EndlessVideoModeTest, AThirtyFiveSecondClipOffersAnInterstitialEveryTenSecondsThenReplaysTheSameLevel) {
    WriteResource("Sdk/mediation_test.json", NoFill);
    StartGame(1);  // Level_1 is the 35-second clip
    ASSERT_TRUE(StepUntil([&] { return Count("ready") == 2; }, 45));

    // The offers fall at 10, 20 and 30 s; a fourth at 40 s would come after the 35-second clip has
    // ended.
    EXPECT_THAT(SinceFirstReady("SHOW INTER"),
                ElementsAre(DoubleNear(10, 0.05), DoubleNear(20, 0.05), DoubleNear(30, 0.05)));
    const double played = TimesOf("finish").at(0) - TimesOf("ready").at(0);
    EXPECT_NEAR(played, 35, 0.2);
    // The next game plays the same stored level's clip.
    EXPECT_EQ(Screen()->VideoPlayer().Clip(), Runtime().GetResources().Load<Engine::VideoClip>("Balance/Level_1"));
    // Finishing in this mode leaves the stored level as it was, which is why the same clip comes
    // again.
    EXPECT_EQ(Scripts::Data::Progress::CurrentLevel().Value(), 1);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(EndlessVideoModeTest, AClipShorterThanTheIntervalOffersNone) {
    WriteResource("Sdk/mediation_test.json", NoFill);
    StartGame(5);  // Level_5 lasts 6 seconds
    // The clip ends at 6 s, before the first offer is due at 10 s. Stepping stops at the second
    // "ready", so the next game has no time to add a "finish" of its own.
    ASSERT_TRUE(StepUntil([&] { return Count("ready") == 2; }, 12));
    EXPECT_EQ(Count("SHOW INTER"), 0);
    EXPECT_EQ(Count("finish"), 1);
}

TEST_F(EndlessVideoModeTest, AnInterstitialHoldsTheLevelSoItsEndComesAfterTheAdAndTheGameEndsOnce) {
    WriteResource("Sdk/mediation_test.json", LongAds);
    StartGame(2);  // Level_2 lasts 12 seconds: the first ad, 30 s long, goes up at 10 s
    ASSERT_TRUE(StepUntil([&] { return Count("ready") == 1; }, 2));
    int ended = 0;
    Controller()->GameEnded().Add([&] { ++ended; });
    ASSERT_TRUE(StepUntil([&] { return Count("SHOW INTER") == 1; }, 11));
    const double adShownAt = Engine::Time::UnscaledTimeSinceStart();
    // The ad takes 30 s and the clip has 2 s left after it, about 32 s in all, so 40 s is enough.
    ASSERT_TRUE(StepUntil([&] { return Count("finish") == 1; }, 40));
    EXPECT_GT(Engine::Time::UnscaledTimeSinceStart() - adShownAt, 30) << "the level waited under the ad";
    const size_t linesAtEnd = Lines().size();
    ASSERT_TRUE(StepUntil([&] { return Count("ready") == 2; }, 2));
    // Two seconds into the next game a repeated end or a stray ad would have shown, while that
    // game's own first offer is still 8 s away.
    Step(120);

    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Count("SHOW INTER"), 1);
    // Between the end and the next game: nothing but the next game's lines.
    std::vector<std::string> after;
    for (size_t i = linesAtEnd; i < Lines().size(); ++i) after.push_back(Lines()[i].text);
    EXPECT_THAT(after, ElementsAre("ready"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(EndlessVideoModeTest, APadsBClosesTheInterstitialOnceItsCloseButtonIsLiveAndTheLevelPlaysOn) {
    // This ad stays up until something closes it, and its close button works only after 2 seconds.
    WriteResource("Sdk/mediation_test.json",
                  R"({ "fillChance": 1, "loadLatency": 0.2, "autoClose": false, "closableAfter": 2 })");
    StartGame(2);  // Level_2 lasts 12 seconds: the first ad goes up at 10 s
    TestSupport::VirtualGamepad pad;
    // Press and release each get a frame of their own, so the game sees the button go down and
    // come up.
    auto pressB = [&] {
        pad.Press(SDL_CONTROLLER_BUTTON_B);
        Step();
        pad.Release(SDL_CONTROLLER_BUTTON_B);
        Step();
    };
    ASSERT_TRUE(StepUntil([&] { return Count("ready") == 1; }, 2));
    auto& sdk = Sdk::Mediation::MediationSdk::Current();
    ASSERT_TRUE(StepUntil([&] { return sdk.Card().has_value(); }, 11));
    const long long frame = Screen()->VideoPlayer().Frame();
    pressB();
    EXPECT_TRUE(sdk.Card()) << "its close button is not live yet";
    ASSERT_TRUE(StepUntil([&] { return sdk.Card()->closable; }, 3));
    EXPECT_EQ(Screen()->VideoPlayer().Frame(), frame) << "the level waits under the card";
    pressB();
    EXPECT_FALSE(sdk.Card());
    Step(60);  // a second of play
    // The clip advances 30 frames in a second, and the count goes on from the frame it was held
    // at.
    EXPECT_NEAR(Screen()->VideoPlayer().Frame(), frame + 30, 3);
    // About 11 of the 12 seconds have played by now, so the end is not due yet.
    EXPECT_EQ(Count("finish"), 0);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(EndlessVideoModeTest, AStoredLevelBeyondTheListPlaysTheWrappedClipAndStartsOnlyOnceReady) {
    WriteResource("Sdk/mediation_test.json", NoFill);
    StartGame(12);
    auto* controller = Controller();
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> seen;
    // Added before any further frame is stepped, so the first start is not missed. The handler
    // notes the player's state and the log at the moment of the event; checks made after stepping
    // could not tell the order.
    controller->GameStarted().Add([&] {
        seen.push_back(Screen()->VideoPlayer().IsPlaying() ? "started while playing" : "started while paused");
        seen.push_back(Count("ready") == 1 ? "after ready" : "before ready");
    });
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }, 2));
    EXPECT_THAT(seen, ElementsAre("started while playing", "after ready"));
    EXPECT_FALSE(UISystem::Get<Scripts::UI::Screens::LoadingScreen>()->Object().ActiveSelf());
    // The number 12 wraps onto the clip of Level_2, while the stored value stays 12 and is not
    // brought back into the list's range.
    EXPECT_EQ(Screen()->VideoPlayer().Clip(), Runtime().GetResources().Load<Engine::VideoClip>("Balance/Level_2"));
    EXPECT_EQ(Scripts::Data::Progress::CurrentLevel().Value(), 12);
}

}  // namespace
