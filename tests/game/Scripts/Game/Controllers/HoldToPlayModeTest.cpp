/*
 * Plays the hold-to-play mode through scripted pointer, keyboard and gamepad input and checks that
 * the video runs only while something holds it. Each test names its clips first, because Start
 * launches the game that loads them, and then waits for "ready" before it sends input that should
 * count. Results are read from the player's frame number, the open windows and the journal, in
 * which level events, sounds, coin and level changes land in the order they happen. The tests also
 * follow what ends a game: a win, a restart, a loss and a lost connection.
 */
#include "LevelModeFixture.h"

#include "engine/net/Reachability.h"
#include "engine/platform/ScriptedKeys.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "support/VirtualGamepad.h"
#include "game/Scripts/Game/Controllers/LoseController.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/Screens/LoseScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/Screens/WinScreen.h"

#include <gmock/gmock.h>

namespace {

using namespace Scripts::UI::Screens;
using Scripts::Config::LevelMode;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string Clip1s = VL_TEST_DATA_DIR "/clip_1s.mp4";
const std::string Clip3s = VL_TEST_DATA_DIR "/clip_3s.mp4";
// These must match the text that the recording audio service writes into the journal.
constexpr const char* WinSound = "sound 4";
constexpr const char* LoseSound = "sound 3";

class HoldToPlayModeTest : public GameTests::LevelModeTest {
protected:
    void Start(int storedLevel, int coins = 0) { StartMode(LevelMode::HoldToPlay, storedLevel, coins); }
    // The default of -1 tells a key that was never stored from a stored zero.
    int StoredInt(const char* key) { return Runtime().Find<Engine::Preferences>()->GetInt(key, -1); }
};

TEST_F(HoldToPlayModeTest, ATouchBeforeReadyDoesNothingAndTheVideoWaitsOnItsFirstFrame) {
    UseClips({Clip3s});
    Start(1);
    // Makes sure that the press below really comes before the video is ready.
    ASSERT_EQ(Count("ready"), 0);
    EXPECT_FALSE(IsOpen<InputScreen>());
    pointer->Press(ScreenMiddle);  // taken by whatever is under it while the video loads
    ASSERT_TRUE(StepUntilReady(1));
    // The finger stays down past "ready" and is lifted only after that: neither the old press nor
    // its late release may start the video.
    StepFor(0.5);
    pointer->Release(ScreenMiddle);
    StepFor(0.5);

    EXPECT_TRUE(IsOpen<InputScreen>());
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_EQ(Player().Frame(), 0);
    EXPECT_THAT(journal, ElementsAre("LevelStarted(1)"));
}

TEST_F(HoldToPlayModeTest, HoldingPlaysReleasingPausesAndHoldingAgainResumesFromThePausedFrame) {
    UseClips({Clip3s});
    Start(3);
    ASSERT_TRUE(StepUntilReady(1));
    pointer->Press(ScreenMiddle);
    StepFor(1);
    EXPECT_TRUE(Player().IsPlaying());
    pointer->Release(ScreenMiddle);
    Step();
    // Read after one stepped frame, so the release has been handled and the number is the one the
    // video rests on.
    const long long paused = Player().Frame();
    EXPECT_NEAR(paused, 30, 2);
    StepFor(1);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_EQ(Player().Frame(), paused);

    pointer->Press(ScreenMiddle);
    StepFor(0.5);
    // Half a second adds 15 frames to the paused one, for example 30 to 45; a restart from the
    // beginning would show about 15.
    EXPECT_NEAR(Player().Frame(), paused + 15, 2);
    // One game: the level was reported started once, with the stored number.
    EXPECT_THAT(journal, ElementsAre("LevelStarted(3)"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(HoldToPlayModeTest, TheSpaceBarHoldsLikeAFinger) {
    UseClips({Clip3s});
    Start(1);
    ASSERT_TRUE(StepUntilReady(1));
    // Inside this test the local object hides the fixture's member of the same name.
    Engine::ScriptedKeys keys(Runtime());
    keys.Press(SDLK_SPACE);
    StepFor(1);
    EXPECT_TRUE(Player().IsPlaying());
    keys.Release(SDLK_SPACE);
    Step();
    const long long paused = Player().Frame();
    StepFor(0.5);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_EQ(Player().Frame(), paused);
    EXPECT_NEAR(paused, 30, 2);
}

TEST_F(HoldToPlayModeTest, ItPlaysWhileAnyFingerIsDownAndPausesOnlyWhenTheLastIsLifted) {
    UseClips({Clip3s});
    Start(1);
    ASSERT_TRUE(StepUntilReady(1));
    pointer->FingerDown(1, {300, 1100});
    Step();
    pointer->FingerDown(2, {700, 1100});
    StepFor(0.5);
    EXPECT_TRUE(Player().IsPlaying());
    pointer->FingerUp(1, {300, 1100});
    StepFor(0.5);
    EXPECT_TRUE(Player().IsPlaying());
    // Two half seconds make 30 frames, so the first finger's lift neither paused nor restarted the
    // video.
    EXPECT_NEAR(Player().Frame(), 30, 2);
    pointer->FingerUp(2, {700, 1100});
    Step();
    const long long paused = Player().Frame();
    StepFor(0.5);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_EQ(Player().Frame(), paused);
    EXPECT_FALSE(Window<InputScreen>().Held());
}

TEST_F(HoldToPlayModeTest, TheMouseAFingerTheSpaceBarAndAPadsAAndTriggerEachHoldUntilTheLastLetsGo) {
    UseClips({Clip3s});
    Start(1);
    ASSERT_TRUE(StepUntilReady(1));
    TestSupport::VirtualGamepad pad;
    Step();
    // The hold area has the focus, so Space and A hold it.
    ASSERT_EQ(FocusedName(), "InputScreen");
    // One way of holding: how to press it, how to let go, and a name for the failure messages.
    struct Holder {
        const char* name;
        std::function<void()> press, release;
    };
    const Holder holders[] = {
        {"mouse",
         [&] {
             pointer->Press({300, 1100});
         },
         [&] {
             pointer->Release({300, 1100});
         }},
        {"finger",
         [&] {
             pointer->FingerDown(7, {700, 1100});
         },
         [&] {
             pointer->FingerUp(7, {700, 1100});
         }},
        {"space", [&] { keys->Press(SDLK_SPACE); }, [&] { keys->Release(SDLK_SPACE); }},
        {"pad A", [&] { pad.Press(SDL_CONTROLLER_BUTTON_A); }, [&] { pad.Release(SDL_CONTROLLER_BUTTON_A); }},
        {"trigger", [&] { pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); },
         [&] { pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN); }},  // the whole raw range
    };
    // The holders are added one per frame and all stay down, so the next loop starts with five
    // holds at once.
    for (const Holder& holder : holders) {
        holder.press();
        Step();
        EXPECT_TRUE(Window<InputScreen>().Held()) << holder.name;
    }
    // All the holding in this test adds up to about 1.2 seconds, well inside the 3-second clip, so
    // no win can interrupt it.
    StepFor(0.2);
    EXPECT_TRUE(Player().IsPlaying());
    // Let go in turn: still playing until the last.
    for (const Holder& holder : holders) {
        // Checked before the release, when at least this holder is still down; the pause is due
        // only after the last one.
        EXPECT_TRUE(Player().IsPlaying()) << "before " << holder.name << " let go";
        holder.release();
        StepFor(0.1);
    }
    EXPECT_FALSE(Window<InputScreen>().Held());
    EXPECT_FALSE(Player().IsPlaying());
    // Each alone holds again, the trigger wherever the focus is.
    for (const Holder& holder : holders) {
        holder.press();
        StepFor(0.1);
        EXPECT_TRUE(Player().IsPlaying()) << holder.name;
        holder.release();
        StepFor(0.1);
        EXPECT_FALSE(Player().IsPlaying()) << holder.name;
    }
}

TEST_F(HoldToPlayModeTest, TwoPadsHoldTogetherAndOnePulledOutLetsGoOfItsHoldOnly) {
    UseClips({Clip3s});
    Start(1);
    ASSERT_TRUE(StepUntilReady(1));
    TestSupport::VirtualGamepad first;
    // Kept behind a pointer so that it can be destroyed, and with that unplugged, in the middle of
    // the test.
    auto second = std::make_unique<TestSupport::VirtualGamepad>();
    Step();
    first.Press(SDL_CONTROLLER_BUTTON_A);
    second->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    StepFor(0.2);
    EXPECT_TRUE(Player().IsPlaying());
    first.Release(SDL_CONTROLLER_BUTTON_A);
    StepFor(0.2);
    EXPECT_TRUE(Player().IsPlaying()) << "the second pad's trigger still holds";
    // Holds again before the second pad goes, so there is a hold left for the unplugging to spare.
    first.Press(SDL_CONTROLLER_BUTTON_A);
    Step();
    second.reset();  // pulled out while its trigger is down
    StepFor(0.2);
    EXPECT_TRUE(Player().IsPlaying()) << "the first pad's A still holds";
    // A is still down here and no release will be sent, so the unplugging itself has to end the
    // hold.
    first.Unplug();
    StepFor(0.2);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_FALSE(Window<InputScreen>().Held());
}

TEST_F(HoldToPlayModeTest, APadHoldsAToTheWinPressesNextOnTheWinScreenAndPlaysTheNextLevel) {
    UseClips({Clip1s});
    Start(4, 250);
    ASSERT_TRUE(StepUntilReady(1));
    TestSupport::VirtualGamepad pad;
    Step();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(StepUntil([&] { return IsOpen<WinScreen>(); }, 2));
    EXPECT_THAT(journal, Contains("LevelCompleted(4)"));
    EXPECT_EQ(FocusedName(), "NextButton");  // the win screen took the focus
    pad.Release(SDL_CONTROLLER_BUTTON_A);    // the hold's own release: no press of Next
    Step();
    EXPECT_TRUE(IsOpen<WinScreen>());
    // Cleared so that the check below sees only what the press of Next brings about.
    journal.clear();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    Step();
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    Step();
    EXPECT_FALSE(IsOpen<WinScreen>());
    // The count runs over the whole log, so the second line is the next level's.
    ASSERT_TRUE(StepUntilReady(2));
    EXPECT_THAT(journal, Contains("LevelStarted(5)"));
    EXPECT_EQ(FocusedName(), "InputScreen");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(HoldToPlayModeTest, StartOpensTheSettingsBClosesThemAndTheFocusComesBackToTheHold) {
    UseClips({Clip3s});
    Start(1);
    ASSERT_TRUE(StepUntilReady(1));
    TestSupport::VirtualGamepad pad;
    Step();
    auto press = [&](SDL_GameControllerButton button) {
        pad.Press(button);
        Step();
        pad.Release(button);
        Step();
    };
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(IsOpen<Scripts::UI::Popups::SettingsPopup>());
    StepFor(1);  // the opening animation; the buttons are live after it
    EXPECT_EQ(FocusedName(), "CloseButton");
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(FocusedName(), "CloseButton");
    EXPECT_TRUE(Engine::FocusNavigation::Of(Runtime()).OutlineRect().has_value());
    press(SDL_CONTROLLER_BUTTON_B);
    // Gives the popup time to close before it is checked.
    StepFor(1);
    EXPECT_FALSE(IsOpen<Scripts::UI::Popups::SettingsPopup>());
    EXPECT_EQ(FocusedName(), "InputScreen");
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    StepFor(0.5);
    EXPECT_TRUE(Player().IsPlaying());
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    Step();
    EXPECT_FALSE(Player().IsPlaying());
}

TEST_F(HoldToPlayModeTest, TabReachesRestartAndEnterPressesItWhileSpaceStillHoldsFromTheHoldArea) {
    UseClips({Clip3s, Clip1s});
    Start(2);
    ASSERT_TRUE(StepUntilReady(1));
    int ended = 0;
    // Listens on the first game's controller, since Restart replaces it with another.
    Controller()->GameEnded().Add([&] { ++ended; });
    // The limit of 8 ends the loop if Tab never reaches the button, and the assertion below then
    // reports where the focus is.
    for (int i = 0; i < 8 && FocusedName() != "RestartButton"; ++i) Key(SDLK_TAB);
    ASSERT_EQ(FocusedName(), "RestartButton");
    Key(SDLK_RETURN);
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(StepUntilReady(2));
    // The next game's hold area has the focus again: Space holds, not restarts.
    EXPECT_EQ(FocusedName(), "InputScreen");
    keys->Press(SDLK_SPACE);
    StepFor(0.5);
    EXPECT_TRUE(Player().IsPlaying());
}

TEST_F(HoldToPlayModeTest, FinishingWinsOneHundredCoinsAndTheNextLevelReportedBeforeTheValuesChange) {
    UseClips({Clip1s});
    Start(4, 250);  // level 4 wraps onto the one clip
    // Added before the win so that the opening takes its place in the journal's order.
    JournalOpenings<WinScreen>("win screen");
    ASSERT_TRUE(StepUntilReady(1));
    pointer->Press(ScreenMiddle);
    ASSERT_TRUE(StepUntil([&] { return IsOpen<WinScreen>(); }, 2));

    // The whole order matters: the completion is reported with the old number 4, then the coins go
    // from 250 to 350 and the level from 4 to 5, and only then come the sound and the window.
    // Reporting after the change would give the wrong level.
    EXPECT_THAT(journal, ElementsAre("LevelStarted(4)", "LevelCompleted(4)", "coins 350", "level 5", WinSound,
                                     "open win screen"));
    EXPECT_FALSE(IsOpen<InputScreen>());
    EXPECT_TRUE(IsOpen<LevelScreen>());
    // The level screen stays up behind the win screen, but a level already won offers no restart.
    EXPECT_FALSE(Control<LevelScreen>("RestartButton").ActiveSelf());
    Step();  // the store is written at the end of a frame that changed it
    EXPECT_EQ(StoredInt("Coins"), 350);
    EXPECT_EQ(StoredInt("CurrentLevel"), 5);
    // The finger that held the video is still down; it is lifted first so that the click on Next
    // is a press of its own.
    pointer->Release(ScreenMiddle);
    Step();

    // Next ends this game and starts the advanced level.
    journal.clear();
    ClickOn<WinScreen>("NextButton");
    EXPECT_FALSE(IsOpen<WinScreen>());
    ASSERT_TRUE(StepUntilReady(2));
    // The exact match also shows that no second completion or reward is journalled on the way to
    // the next level.
    EXPECT_THAT(journal, ElementsAre("LevelStarted(5)"));
    EXPECT_EQ(Scripts::Data::Progress::Coins().Value(), 350);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(HoldToPlayModeTest, RestartDuringPlayChangesNothingAndLoadsTheSameLevel) {
    UseClips({Clip3s, Clip1s});
    Start(2, 10);
    ASSERT_TRUE(StepUntilReady(1));
    auto* first = Controller();
    int ended = 0;
    first->GameEnded().Add([&] { ++ended; });
    pointer->Press(ScreenMiddle);
    // Plays a little first, so that frame 0 after the restart proves a reload and not a video that
    // never moved.
    StepFor(0.5);
    pointer->Release(ScreenMiddle);
    Step();

    ClickOn<LevelScreen>("RestartButton");
    EXPECT_EQ(ended, 1);
    // The old pointer is only compared, not used, because its game has ended.
    EXPECT_NE(Controller(), first);
    ASSERT_TRUE(StepUntilReady(2));
    EXPECT_EQ(Player().Clip(), Runtime().GetResources().Load<Engine::VideoClip>("Balance/Level_2"));
    EXPECT_EQ(Player().Frame(), 0);
    EXPECT_FALSE(Player().IsPlaying());
    // The click sound of the restart button, then the same level again; coins and level untouched.
    EXPECT_THAT(journal, ElementsAre("LevelStarted(2)", "sound 0", "LevelStarted(2)"));
    EXPECT_EQ(Scripts::Data::Progress::Coins().Value(), 10);
    EXPECT_EQ(Scripts::Data::Progress::CurrentLevel().Value(), 2);
}

TEST_F(HoldToPlayModeTest, ALossPlaysItsSoundStopsTheInputAndRetryLoadsTheLevelAgain) {
    UseClips({Clip3s});
    Start(1, 40);
    ASSERT_TRUE(StepUntilReady(1));
    JournalOpenings<LoseScreen>("lose screen");
    // The loss is called directly, as nothing in the test's input would cause one. No frame is
    // stepped before the checks, so its effects must be there when the call returns.
    Scripts::Game::Controllers::LoseController().Lose();

    EXPECT_THAT(journal, ElementsAre("LevelStarted(1)", LoseSound, "open lose screen"));
    EXPECT_FALSE(IsOpen<InputScreen>());
    EXPECT_FALSE(Control<LevelScreen>("RestartButton").ActiveSelf());
    ClickOn<LoseScreen>("RetryButton");
    ASSERT_TRUE(StepUntilReady(2));
    EXPECT_FALSE(IsOpen<LoseScreen>());
    EXPECT_EQ(Scripts::Data::Progress::Coins().Value(), 40);
    EXPECT_EQ(Scripts::Data::Progress::CurrentLevel().Value(), 1);
}

TEST_F(HoldToPlayModeTest, AReleaseWhileTheConnectionIsLostIsKeptTheRetriedVideoWaitsAtItsStartForTheNextHold) {
    // Forced on before the start, so the result does not depend on the network of the machine that
    // runs the test.
    Engine::Reachability::SetForced(true);
    TestSupport::LocalHttpServer server;
    server.ServeFile("/level_1.mp4", Clip3s);
    // Sets the route and the config before the server starts and before Start launches the game
    // that uses them.
    UseOnlineLevels(server, {"/level_1.mp4"});
    server.Start();
    Start(1, 30);
    // The download is real traffic to a local server and takes real time, so the wait is measured
    // by the wall clock and not in game time.
    ASSERT_TRUE(StepUntilOnWallClock([&] { return Count("ready") == 1; }, 10)) << ::testing::PrintToString(Errors());
    pointer->Press(ScreenMiddle);
    StepFor(1);
    ASSERT_TRUE(Player().IsPlaying());

    Engine::Reachability::SetForced(false);
    Step();
    ASSERT_TRUE(IsOpen<LostConnectionScreen>());
    // If this release were lost, the hold would seem to go on and the retried video would play by
    // itself.
    pointer->Release(ScreenMiddle);  // the lost-connection screen covers the video by now
    Step();
    Engine::Reachability::SetForced(true);
    ClickOn<LostConnectionScreen>("RetryButton");
    ASSERT_TRUE(StepUntilOnWallClock([&] { return Count("ready") == 2; }, 10));
    // With a hold left over, the 3-second clip would run to its end in this time and complete the
    // level, which the journal, coin and level checks below would show.
    StepFor(4);  // longer than the clip
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_EQ(Player().Frame(), 0);

    pointer->Press(ScreenMiddle);
    StepFor(0.5);
    // Counted from frame 0: the second played before the connection was lost is not carried over.
    EXPECT_NEAR(Player().Frame(), 15, 2);
    EXPECT_THAT(journal, Not(Contains("LevelCompleted(1)")));
    EXPECT_EQ(Scripts::Data::Progress::Coins().Value(), 30);
    EXPECT_EQ(Scripts::Data::Progress::CurrentLevel().Value(), 1);
}

}  // namespace
