/*
 * Drives the start-screen mode frame by frame through play, rewarded ad, video, interstitials and
 * back, and checks which windows are open and which ads were requested. A test writes its clips or
 * ad settings first, because the mode is built from them at start, then starts with scripted ads
 * or the mediation SDK and acts by click, key or gamepad. The scripted ads write to the fixture's
 * journal, so the order of requests and cancellations is read there. The end watcher has to be
 * attached before the action that ends the game, since it records what was true at that moment.
 */
#include "LevelModeFixture.h"

#include "engine/platform/ScriptedKeys.h"
#include "engine/tasks/Waits.h"
#include "engine/ui/Label.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Scripts/Infrastructure/Services/Ads/IAdsService.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Screens/GameScreen.h"
#include "game/Scripts/UI/Screens/StartScreen.h"
#include "sdk/Mediation/MediationSdk.h"
#include "support/VirtualGamepad.h"

#include <gmock/gmock.h>

namespace {

using namespace Scripts::UI::Screens;
using Scripts::Config::LevelMode;
using Scripts::Infrastructure::Services::Ads::IAdsService;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string Clip3s = VL_TEST_DATA_DIR "/clip_3s.mp4";

// An ads service whose requests the test sees in the journal: a rewarded request answers
// "not earned" on the next frame, fails while `rewardedFailures` lasts, or with
// `rewardedUntilCancelled` stays up until its token is cancelled; an interstitial stays up
// until its token is cancelled.
class ScriptedAds : public IAdsService {
public:
    // Keeps a reference, so the journal has to outlive the service and any request still suspended
    // in it.
    explicit ScriptedAds(std::vector<std::string>& journal) : _journal(journal) {}
    // Counts down by one with each rewarded request: at 1, the first request throws and the second
    // answers normally.
    int rewardedFailures = 0;
    bool rewardedUntilCancelled = false;

    // Both formats report themselves ready and available at all times, so whether a request is
    // made depends on the game code alone.
    bool IsReady() const override { return true; }
    bool AdsIsActive() const override { return true; }
    // Far in the past, so a pause measured from the last ad is over from the start.
    float LastTimeInterstitialShown() const override { return -1e9f; }
    float LastTimeRewardedShown() const override { return -1e9f; }
    bool IsInterstitialAvailable() const override { return true; }
    bool IsRewardedAvailable() const override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}

    // Both arguments are taken by value: the coroutine's frame then owns them while it is
    // suspended, whatever happens to the caller's.
    Engine::Task<> AsyncShowInterstitial(std::string placement, Engine::CancellationToken token) override {
        _journal.push_back("interstitial " + placement);
        try {
            // The condition is never true, so the token is the one way out. With a token that
            // nobody cancels the request would stay up for good.
            Engine::Task<> shown = Engine::Tasks::WaitUntil([] { return false; }, token);
            co_await shown;
        } catch (const Engine::OperationCanceledError&) {
            // Journals the cancellation, then rethrows so that the awaiting code still sees the
            // request as cancelled and not as an ad that was shown.
            _journal.push_back("interstitial cancelled");
            throw;
        }
    }
    Engine::Task<bool> AsyncShowRewarded(std::string placement, Engine::CancellationToken token) override {
        _journal.push_back("rewarded " + placement);
        // The request is already in the journal by now, so a failed one counts there like any
        // other.
        if (rewardedFailures > 0) {
            --rewardedFailures;
            throw Engine::InvalidOperationError("rewarded ad broke");
        }
        // Nothing catches the cancellation here, so unlike an interstitial this request adds no
        // second journal line when it is cancelled.
        if (rewardedUntilCancelled) {
            Engine::Task<> shown = Engine::Tasks::WaitUntil([] { return false; }, token);
            co_await shown;
        }
        // The answer comes a frame later, so the caller really has to wait for it instead of
        // getting a finished task.
        Engine::Task<> frame = Engine::Tasks::NextFrame(token);
        co_await frame;
        // Not earned, yet the video opens all the same; it is a request that throws which keeps
        // the start screen up.
        co_return false;
    }

private:
    std::vector<std::string>& _journal;
};

class StartScreenModeTest : public GameTests::LevelModeTest {
protected:
    // With the ads of the mediation stand-in, as the game ships.
    void StartWithRealAds(int storedLevel) { StartMode(LevelMode::StartScreen, storedLevel); }
    // With the scripted ads.
    void Start(int storedLevel, int rewardedFailures = 0, bool rewardedUntilCancelled = false) {
        // The registration is passed on as a callback and copies both numbers, so it doesn't
        // depend on how long these parameters live. The ads share the fixture's own journal.
        StartMode(LevelMode::StartScreen, storedLevel, 0, [this, rewardedFailures, rewardedUntilCancelled] {
            auto ads = std::make_shared<ScriptedAds>(journal);
            ads->rewardedFailures = rewardedFailures;
            ads->rewardedUntilCancelled = rewardedUntilCancelled;
            Scripts::Infrastructure::Services::DiContainer::Register<IAdsService>(ads);
        });
    }
    // Read from the settings instead of written out, so the expected journal lines follow whatever
    // key 0 is set to.
    static std::string RewardedPlacement() { return Quenby::ToolKit::ProjectSettings::I().GetRewardedKey(0); }
    static std::string InterstitialPlacement() { return Quenby::ToolKit::ProjectSettings::I().GetInterstitialKey(0); }
    void PressPlay() { ClickOn<StartScreen>("PlayButton"); }
    // Counts the game's end and what was to be seen at that moment. The level state's handler
    // runs first, so the next game's start screen is open by then.
    void WatchTheEnd() {
        Controller()->GameEnded().Add([this] {
            ++ended;
            // A cast to a reference: if the registered service were of another type this would
            // throw, not quietly give a null.
            auto& windows = dynamic_cast<Scripts::UI::System::UISystem&>(
                *Scripts::Infrastructure::Services::DiContainer::Get<Scripts::UI::System::ICloseableUIService>());
            windowsOpenAtTheEnd = windows.OpenWindows();
            endedWhilePlaying = Player().IsPlaying();
        });
    }
    // Compares by address, so call it once the game has ended. The window it then finds is the
    // next game's start screen, not the one that play closed.
    std::vector<Scripts::UI::WindowBase::Window*> OnlyTheStartScreen() { return {&Window<StartScreen>()}; }

    int ended = 0;
    std::vector<Scripts::UI::WindowBase::Window*> windowsOpenAtTheEnd;
    // Starts as true, so a handler that never ran can't pass the check that the player had
    // stopped.
    bool endedWhilePlaying = true;
};

TEST_F(StartScreenModeTest, TheStartScreenShowsTheAppNameAndWithNoRewardedAdTheVideoOpensRightAfterPlay) {
    // With a fill chance of 0 no ad ever loads, so play has no rewarded ad to show.
    WriteResource("Sdk/mediation_test.json", R"({ "fillChance": 0, "loadLatency": 0.2 })");
    StartWithRealAds(5);
    Step();
    EXPECT_TRUE(IsOpen<StartScreen>());
    EXPECT_EQ(Control<StartScreen>("GameName").GetComponent<Engine::Label>()->Text(),
              Quenby::ToolKit::ProjectSettings::I().AppName);
    EXPECT_FALSE(IsOpen<VideoScreen>());

    PressPlay();
    // The limit of 0.1 s is below the load latency of 0.2 s, so a play that waited for another
    // load would miss it.
    ASSERT_TRUE(StepUntil([&] { return IsOpen<VideoScreen>(); }, 0.1));
    EXPECT_FALSE(IsOpen<StartScreen>());
    int started = 0;
    // Attached while the video is still getting ready, early enough to catch the start that
    // follows.
    Controller()->GameStarted().Add([&] { ++started; });
    ASSERT_TRUE(StepUntilReady(1));
    Step();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Player().IsPlaying());
    EXPECT_TRUE(IsOpen<GameScreen>());
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(StartScreenModeTest, AFailedRewardedRequestLeavesTheStartScreenUpAndPlayStillWorks) {
    UseClips({Clip3s});
    Start(1, 1);
    PressPlay();
    StepFor(0.5);
    EXPECT_TRUE(IsOpen<StartScreen>());
    EXPECT_FALSE(IsOpen<VideoScreen>());
    // The exception ends as one logged failure of a task nobody observed; the screen itself is
    // unharmed.
    EXPECT_THAT(Errors(), ElementsAre("unobserved task failure: rewarded ad broke"));

    // The failure count is down to 0, so this request answers after a frame and the video opens.
    // Two journal lines show that play really asked again.
    PressPlay();
    ASSERT_TRUE(StepUntilReady(1));
    EXPECT_FALSE(IsOpen<StartScreen>());
    EXPECT_THAT(journal, ElementsAre("rewarded " + RewardedPlacement(), "rewarded " + RewardedPlacement()));
}

TEST_F(StartScreenModeTest, ARewardedRequestCancelledByTheGamesEndIsLoggedAsAFailureAndOpensNoVideo) {
    UseClips({Clip3s});
    Start(1, 0, true);
    PressPlay();
    StepFor(0.5);
    ASSERT_THAT(journal, ElementsAre("rewarded " + RewardedPlacement()));
    WatchTheEnd();
    // Ending the game cancels the token the pending request waits on. Its failure has to keep the
    // video from opening over the next game's start screen.
    Controller()->EndGame();
    StepFor(0.5);
    EXPECT_EQ(ended, 1);
    // The prefix before the cancellation text is not written by the scripted ads: the cancellation
    // arrives wrapped, and so is logged as a failure.
    EXPECT_THAT(Errors(), ElementsAre("unobserved task failure: rewarded ad request: The operation was canceled."));
    EXPECT_FALSE(IsOpen<VideoScreen>());
    EXPECT_TRUE(IsOpen<StartScreen>());  // the next game's
}

TEST_F(StartScreenModeTest, PlayPressedTwiceQuicklyOpensTheVideoOnceWithOneInterstitialLoop) {
    Start(2);  // Level_2 lasts 12 seconds
    // The button is looked up afresh for each click, and the test takes no step of its own between
    // the two.
    pointer->Click(
        Engine::ScriptedPointer::CenterOf(*Control<StartScreen>("PlayButton").GetComponent<Engine::UIRect>()));
    pointer->Click(
        Engine::ScriptedPointer::CenterOf(*Control<StartScreen>("PlayButton").GetComponent<Engine::UIRect>()));
    ASSERT_TRUE(StepUntilReady(1));
    // Late enough for the first interstitial and short of the clip's 12 s. A second loop would add
    // a second interstitial line, and a second request a second rewarded one.
    StepFor(10.5);
    EXPECT_THAT(journal, ElementsAre("rewarded " + RewardedPlacement(), "interstitial " + InterstitialPlacement()));
    EXPECT_EQ(Count("ready"), 1);
}

TEST_F(StartScreenModeTest, BackDuringTheVideoStopsItCancelsTheAdLoopClosesEveryWindowAndEndsOnce) {
    Start(2);  // Level_2 lasts 12 seconds: the first interstitial is up when back is pressed
    PressPlay();
    ASSERT_TRUE(StepUntilReady(1));
    WatchTheEnd();
    StepFor(10.5);
    ASSERT_THAT(journal, Contains("interstitial " + InterstitialPlacement()));
    // Drops the two requests made so far, so the exact comparisons below see just what back
    // causes.
    journal.clear();

    // The checks that follow take no step first: the video, the ad loop and the windows have to be
    // done with by the time the click returns.
    ClickOn<GameScreen>("BackButton");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(windowsOpenAtTheEnd, OnlyTheStartScreen());
    EXPECT_FALSE(endedWhilePlaying);
    EXPECT_THAT(journal, ElementsAre("interstitial cancelled"));
    // The next game is at its start screen again, and nothing of the old one goes on.
    EXPECT_TRUE(IsOpen<StartScreen>());
    EXPECT_FALSE(IsOpen<VideoScreen>());
    // The old clip had 1.5 s left, 12 minus 10.5, so in 12 s a player or ad loop still running
    // would show up as a finish, a second end or a new journal line.
    StepFor(12);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(journal, ElementsAre("interstitial cancelled"));
    EXPECT_EQ(Count("finish"), 0);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(StartScreenModeTest, TheDeviceBackKeyDuringTheVideoDoesWhatTheBackButtonDoes) {
    UseClips({Clip3s});
    Start(1);
    PressPlay();
    ASSERT_TRUE(StepUntilReady(1));
    WatchTheEnd();
    Engine::ScriptedKeys keys(Runtime());
    keys.Press(SDLK_ESCAPE);
    keys.Release(SDLK_ESCAPE);
    // One step after the key has gone down and up is enough for the game to end.
    Step();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(IsOpen<StartScreen>());
}

TEST_F(StartScreenModeTest, AClipShorterThanTheIntervalOffersNoInterstitialAndEndsAtItsEnd) {
    UseClips({Clip3s});
    Start(1);
    PressPlay();
    ASSERT_TRUE(StepUntilReady(1));
    WatchTheEnd();
    // Four seconds leave the three-second clip a margin, and stay well below the 10.5 s after
    // which the longer level has its first interstitial.
    ASSERT_TRUE(StepUntil([&] { return ended == 1; }, 4));
    EXPECT_EQ(windowsOpenAtTheEnd, OnlyTheStartScreen());
    EXPECT_THAT(journal, ElementsAre("rewarded " + RewardedPlacement()));
    EXPECT_TRUE(IsOpen<StartScreen>());
    EXPECT_EQ(Count("SHOW INTER"), 0);
}

TEST_F(StartScreenModeTest, KeysReachPlayTheRewardedCardClosesWithBOnceLiveAndBGoesBackToTheStartScreen) {
    UseClips({Clip3s});
    // An ad always loads, its card stays until it is closed by hand, and its close button works
    // only after one second. That leaves a stretch in which B must do nothing.
    WriteResource("Sdk/mediation_test.json",
                  R"({ "fillChance": 1, "loadLatency": 0.1, "autoClose": false, "closableAfter": 1 })");
    StartWithRealAds(1);
    TestSupport::VirtualGamepad pad;
    StepFor(1);  // the rewarded ad loads
    // A tap takes two frames, one with the button down and one with it up, so the game sees both
    // states.
    auto press = [&](SDL_GameControllerButton button) {
        pad.Press(button);
        Step();
        pad.Release(button);
        Step();
    };
    EXPECT_EQ(FocusedName(), "SettingsButton");  // the first control, top left
    // At most four moves, so a broken focus chain fails the next assertion instead of looping
    // forever.
    for (int i = 0; i < 4 && FocusedName() != "PlayButton"; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(FocusedName(), "PlayButton");
    Key(SDLK_RETURN);
    auto& sdk = Sdk::Mediation::MediationSdk::Current();
    ASSERT_TRUE(StepUntil([&] { return sdk.Card().has_value(); }, 1));
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(sdk.Card()) << "its close button is not live yet";
    // The card is tested before its field is read, as it is an optional that may be empty.
    ASSERT_TRUE(StepUntil([&] { return sdk.Card() && sdk.Card()->closable; }, 2));
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(sdk.Card());
    ASSERT_TRUE(StepUntilReady(1));
    EXPECT_TRUE(IsOpen<GameScreen>());
    EXPECT_TRUE(IsOpen<VideoScreen>()) << "B closed the card, not the game under it";
    WatchTheEnd();
    EXPECT_EQ(FocusedName(), "BackButton");
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(IsOpen<StartScreen>());
    // The new start screen begins with its first control focused again, not with the play button
    // used last time.
    EXPECT_EQ(FocusedName(), "SettingsButton");
    // Start opens the settings from the start screen too; B closes them and gives the focus back.
    press(SDL_CONTROLLER_BUTTON_START);
    StepFor(0.5);
    EXPECT_TRUE(IsOpen<Scripts::UI::Popups::SettingsPopup>());
    EXPECT_EQ(FocusedName(), "CloseButton");
    press(SDL_CONTROLLER_BUTTON_B);
    StepFor(0.5);
    EXPECT_FALSE(IsOpen<Scripts::UI::Popups::SettingsPopup>());
    EXPECT_EQ(FocusedName(), "SettingsButton");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(StartScreenModeTest, SettingsOpenTheSettingsPopupAnyNumberOfTimes) {
    UseClips({Clip3s});
    Start(1);
    Engine::ScriptedKeys keys(Runtime());
    // The second round shows that closing the popup left both the button and the popup usable.
    for (int i = 0; i < 2; ++i) {
        ClickOn<StartScreen>("SettingsButton");
        StepFor(0.5);
        EXPECT_TRUE(IsOpen<Scripts::UI::Popups::SettingsPopup>()) << i;
        keys.Press(SDLK_ESCAPE);  // the back key closes the popup
        keys.Release(SDLK_ESCAPE);
        StepFor(0.5);
        EXPECT_FALSE(IsOpen<Scripts::UI::Popups::SettingsPopup>()) << i;
    }
    EXPECT_TRUE(IsOpen<StartScreen>());
    // Play still works after the popup has been opened and closed twice.
    PressPlay();
    EXPECT_TRUE(StepUntilReady(1));
}

}  // namespace
