/*
 * Opens the game's screens, works them with a scripted pointer or by raising events directly, and
 * checks what they show, which events they raise and which of them come to the top. The level
 * screen has its own fixture class; it takes its coins from Progress and its slider value from
 * VideoScreen's progress event, and listens to both only while open. The journal holds click
 * sounds and the tests' own notes in the order they happened. Input is followed by a stepped
 * frame, in which the pointer's action takes effect.
 */
#include "support/GameScreensFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Screens/GameScreen.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/Screens/LoseScreen.h"
#include "game/Scripts/UI/Screens/StartScreen.h"
#include "game/Scripts/UI/Screens/TapToStartScreen.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/Screens/WinScreen.h"
#include "game/Scripts/UI/WindowBase/Screen.h"

#include <functional>

namespace GameTests {
namespace {

using Scripts::Data::Progress;
using Scripts::UI::Popups::SettingsPopup;
using Scripts::UI::Screens::GameScreen;
using Scripts::UI::Screens::InputScreen;
using Scripts::UI::Screens::LevelScreen;
using Scripts::UI::Screens::LoseScreen;
using Scripts::UI::Screens::StartScreen;
using Scripts::UI::Screens::TapToStartScreen;
using Scripts::UI::Screens::VideoScreen;
using Scripts::UI::Screens::WinScreen;
using Scripts::UI::WindowBase::Screen;

class LevelScreenTest : public GameScreensTest {
protected:
    LevelScreen& Level() { return Window<LevelScreen>(); }
    std::string LevelText() {
        return Level().Object().Find("Content/LevelText")->GetComponent<Engine::Label>()->Text();
    }
    std::string CoinsText() {
        return Level().Object().Find("Content/Coins/Value")->GetComponent<Engine::Label>()->Text();
    }
    // Find must reach the button while it is inactive too, since the tests look at it in both
    // states.
    Engine::SceneObject& RestartButton() { return *Level().Object().Find("Content/RestartButton"); }
    Engine::Slider& ProgressSlider() {
        return *Level().Object().Find("Content/Progress")->GetComponent<Engine::Slider>();
    }
};

TEST_F(LevelScreenTest, OpenedWithLevel7ItShowsTheLevelHidesRestartAndShowsTheCoins) {
    Progress::Coins().SetValue(340);
    // Shown before opening on purpose: the check after Open then proves that Open hides the
    // button, not just that it started out hidden.
    Level().EnableRestartButton();
    Level().Open(7);
    EXPECT_TRUE(Level().Object().ActiveSelf());
    EXPECT_EQ(LevelText(), "LEVEL 7");
    EXPECT_FALSE(RestartButton().ActiveSelf());
    EXPECT_EQ(CoinsText(), "340");
    Level().EnableRestartButton();
    EXPECT_TRUE(RestartButton().ActiveSelf());
    Level().DisableRestartButton();
    EXPECT_FALSE(RestartButton().ActiveSelf());
}

TEST_F(LevelScreenTest, TheCounterFollowsTheCoinsOnlyWhileTheScreenIsOpen) {
    Progress::Coins().SetValue(100);
    Level().Open(1);
    Progress::Coins().SetValue(200);
    EXPECT_EQ(CoinsText(), "200");  // at once, no frame needed
    Level().Close();
    Progress::Coins().SetValue(300);
    EXPECT_EQ(CoinsText(), "200");
    Level().Open(2);
    // The 300 was set while the screen was closed, so opening has to read the current value and
    // not wait for the next change.
    EXPECT_EQ(CoinsText(), "300");
    // Opened twice without a close: one subscription, closed once: none.
    Level().Open(2);
    // Had the second Open subscribed again, one handler would be left after this single Close and
    // the 400 below would reach the label.
    Level().Close();
    Progress::Coins().SetValue(400);
    EXPECT_EQ(CoinsText(), "300");
}

TEST_F(LevelScreenTest, TheSliderShowsTheVideosProgressWhileOpen) {
    auto& video = Window<VideoScreen>();
    Level().Open(1);
    EXPECT_FLOAT_EQ(ProgressSlider().Value(), 0);
    // Raised by hand, so no video has to play.
    video.ProgressChanged().Invoke(0.25f);
    EXPECT_FLOAT_EQ(ProgressSlider().Value(), 0.25f);
    Level().Close();
    video.ProgressChanged().Invoke(0.75f);
    EXPECT_FLOAT_EQ(ProgressSlider().Value(), 0.25f);
    // The event belongs to another window, so a handler left behind would go on being called after
    // the level screen has closed.
    EXPECT_EQ(video.ProgressChanged().Count(), 0);
}

TEST_F(LevelScreenTest, TheRestartButtonPlaysTheClickBeforeRaisingRestart) {
    Level().RestartButtonClicked.Add([this] { journal.push_back("restart"); });
    Level().Open(3);
    // Has to follow Open, which hides the button.
    Level().EnableRestartButton();
    Step();
    ClickOn(Level(), "Content/RestartButton");
    EXPECT_EQ(journal, (std::vector<std::string>{ClickSound, "restart"}));
    EXPECT_TRUE(Level().Object().ActiveSelf());  // the controller decides what follows
}

TEST_F(LevelScreenTest, AHiddenRestartButtonTakesNoClick) {
    int restarts = 0;
    Level().RestartButtonClicked.Add([&] { ++restarts; });
    Level().Open(3);
    Step();
    // The same click as in the test above, but without EnableRestartButton. The centre can still
    // be worked out from the hidden button's rect, and neither the event nor the sound may come of
    // it.
    ClickOn(Level(), "Content/RestartButton");
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LevelScreenTest, TheSettingsButtonPlaysTheClickAndOpensTheSettingsPopup) {
    Level().Open(1);
    Step();
    ClickOn(Level(), "Content/SettingsButton");
    EXPECT_EQ(journal, (std::vector<std::string>{ClickSound}));
    auto& popup = Window<SettingsPopup>();
    EXPECT_TRUE(popup.Object().ActiveSelf());
    // Siblings with a higher index lie on top, so the popup must come after the level screen that
    // opened it.
    EXPECT_GT(popup.Object().SiblingIndex(), Level().Object().SiblingIndex());
}

// One button of a screen: where it is in the screen's layout and the event it raises.
struct ButtonCase {
    const char* name;
    // Plain function pointers: the lambdas capture nothing, and a window is looked up only when
    // its case runs.
    Screen& (*screen)();
    void (*open)();
    const char* path;
    // Returns a reference so that Add and Remove work on the screen's own event.
    Engine::Event<>& (*event)();
};

TEST_F(GameScreensTest, EachScreensButtonRaisesItsEventOnceWithoutSoundOrClosing) {
    const std::vector<ButtonCase> cases = {
        {"start: play", []() -> Screen& { return Window<StartScreen>(); }, [] { Window<StartScreen>().Open(); },
         "Content/PlayButton", []() -> Engine::Event<>& { return Window<StartScreen>().PlayButtonClicked; }},
        {"start: settings", []() -> Screen& { return Window<StartScreen>(); }, [] { Window<StartScreen>().Open(); },
         "Content/SettingsButton", []() -> Engine::Event<>& { return Window<StartScreen>().SettingsButtonClicked; }},
        {"game: back", []() -> Screen& { return Window<GameScreen>(); }, [] { Window<GameScreen>().Open(); },
         "Content/BackButton", []() -> Engine::Event<>& { return Window<GameScreen>().BackButtonClicked; }},
        {"win: next", []() -> Screen& { return Window<WinScreen>(); }, [] { Window<WinScreen>().Open(); },
         "Content/Card/NextButton", []() -> Engine::Event<>& { return Window<WinScreen>().NextButtonClicked; }},
        {"lose: retry", []() -> Screen& { return Window<LoseScreen>(); }, [] { Window<LoseScreen>().Open(); },
         "Content/Card/RetryButton", []() -> Engine::Event<>& { return Window<LoseScreen>().RetryButtonClicked; }},
    };
    for (const ButtonCase& c : cases) {
        // Names the case in a failure message, as the cases share the same checks.
        SCOPED_TRACE(c.name);
        c.open();
        Step();
        int raised = 0;
        // Refers to raised, which lives for one pass of the loop, so it has to be removed before
        // the pass ends. The start screen also comes up in two cases and must not carry a handler
        // over.
        const Engine::Delegate<void()> count([&] { ++raised; });
        c.event().Add(count);
        ClickOn(c.screen(), c.path);
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(c.screen().Object().ActiveSelf());
        c.event().Remove(count);
        // The button has not closed the screen, so the test does; otherwise it would still be open
        // during the next case.
        c.screen().Close();
    }
    EXPECT_TRUE(journal.empty());  // these screens play no sound themselves
}

TEST_F(GameScreensTest, AButtonLooksPressedWhileAFingerIsOnIt) {
    auto& start = Window<StartScreen>();
    start.Open();
    Step();
    const auto* face = start.Object().Find("Content/PlayButton")->GetComponent<Engine::Image>();
    const Engine::Vec2 centre = Engine::ScriptedPointer::CenterOf(RectOf(start, "Content/PlayButton"));
    EXPECT_EQ(face->StateTint(), Engine::Color::White());
    pointer->Press(centre);
    Step();
    // A copy, taken while the finger is still down, because the tint goes back to white after the
    // release.
    const Engine::Color pressed = face->StateTint();
    // Only a visibly darker tint is asked for, with each channel below 0.9, so the exact pressed
    // colour can be changed without touching this test.
    EXPECT_LT(pressed.r, 0.9f);
    EXPECT_LT(pressed.g, 0.9f);
    EXPECT_LT(pressed.b, 0.9f);
    pointer->Release(centre);
    Step();
    EXPECT_EQ(face->StateTint(), Engine::Color::White());
}

TEST_F(GameScreensTest, TheStartScreenShowsTheGivenName) {
    auto& start = Window<StartScreen>();
    // Given while the screen is still closed; opening must not put another name in its place.
    start.SetupGameName("Video Levels");
    start.Open();
    EXPECT_EQ(start.Object().Find("Content/GameName")->GetComponent<Engine::Label>()->Text(), "Video Levels");
}

TEST_F(GameScreensTest, OnlyTheGameAndLevelScreensComeToTheTopWhenOpened) {
    // The windows share one parent, so it can be reached through any of them.
    auto& windows = *Window<VideoScreen>().Object().Parent();
    // Takes the opening as a function because LevelScreen needs a level number and the others do
    // not. The screen is closed again before the result is returned, so one case does not stay
    // open in the next.
    auto openedOnTop = [&](auto& screen, auto open) {
        const int last = windows.ChildCount() - 1;
        open();
        const bool top = screen.Object().SiblingIndex() == last;
        screen.Close();
        return top;
    };
    EXPECT_TRUE(openedOnTop(Window<GameScreen>(), [] { Window<GameScreen>().Open(); }));
    EXPECT_TRUE(openedOnTop(Window<LevelScreen>(), [] { Window<LevelScreen>().Open(1); }));
    // LevelScreen has just moved to the last place, so this and the next two screens start below
    // it and would be on top only if their own opening moved them.
    EXPECT_FALSE(openedOnTop(Window<StartScreen>(), [] { Window<StartScreen>().Open(); }));
    EXPECT_FALSE(openedOnTop(Window<InputScreen>(), [] { Window<InputScreen>().Open(); }));
    EXPECT_FALSE(openedOnTop(Window<WinScreen>(), [] { Window<WinScreen>().Open(); }));
}

TEST_F(GameScreensTest, ATapWithoutAHandlerClosesTheTapToStartScreen) {
    auto& tap = Window<TapToStartScreen>();
    tap.Open();
    Step();
    // A bare point on the screen rather than the centre of a named button.
    pointer->Click({540, 1200});
    Step();
    EXPECT_FALSE(tap.Object().ActiveSelf());
}

TEST_F(GameScreensTest, TapToStartClosesBeforeRaisingTappedOnAClickADragOrACall) {
    auto& tap = Window<TapToStartScreen>();
    std::vector<std::string> seen;
    // Notes the state at the moment the event is raised. "closed" means the screen was already
    // hidden, so a handler may go straight on to what comes next.
    tap.Tapped.Add([&] { seen.push_back(tap.Object().ActiveSelf() ? "open" : "closed"); });
    tap.Open();
    Step();
    pointer->Click({300, 600});
    Step();
    tap.Open();
    Step();
    // Press and release lie 400 units apart across and 200 up or down, and still count as one tap.
    pointer->Press({200, 900});
    Step();
    pointer->MoveTo({600, 700});
    Step();
    EXPECT_TRUE(tap.Object().ActiveSelf());  // a drag ends only at the release
    pointer->Release({600, 700});
    Step();
    tap.Open();
    // Called directly, with no pointer and no frame in between; the order of closing and raising
    // has to be the same on this path.
    tap.OnTapped();
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "closed", "closed"}));
}

TEST_F(GameScreensTest, TheHoldHintShowsExceptWhileAPointerIsDown) {
    auto& input = Window<InputScreen>();
    Engine::SceneObject& hint = *input.Object().Find("Content/HoldToPlay");
    std::vector<std::string> events;
    // Both handlers note whether the hint is shown when they run, which proves that the hint is
    // switched before the event is raised and not after it.
    input.PointerDown.Add([&] { events.push_back(hint.ActiveSelf() ? "down, hint shown" : "down, hint hidden"); });
    input.PointerUp.Add([&] { events.push_back(hint.ActiveSelf() ? "up, hint shown" : "up, hint hidden"); });
    // Hidden beforehand so that the next check shows that Open itself brings the hint back.
    hint.SetActive(false);
    input.Open();
    // Looks at the hint and its parents, so it also requires the screen to be active; the later
    // checks look at the hint's own flag alone.
    EXPECT_TRUE(hint.ActiveInHierarchy());
    Step();
    // Two rounds, because the hint has to come back after a release and be hidden again by the
    // next press.
    for (int hold = 0; hold < 2; ++hold) {
        pointer->Press({540, 1000});
        Step();
        EXPECT_FALSE(hint.ActiveSelf());
        pointer->Release({540, 1000});
        Step();
        EXPECT_TRUE(hint.ActiveSelf());
    }
    // A finger held over the hint itself counts as well.
    pointer->FingerDown(3, Engine::ScriptedPointer::CenterOf(*hint.GetComponent<Engine::UIRect>()));
    Step();
    EXPECT_FALSE(hint.ActiveSelf());
    // The same finger, lifted away from where it went down: the release must still arrive, or the
    // hint would stay hidden.
    pointer->FingerUp(3, {540, 400});
    Step();
    EXPECT_TRUE(hint.ActiveSelf());
    // Three pairs: two from the loop and one from the finger on the hint. An extra or missing
    // event changes the list.
    EXPECT_EQ(events, (std::vector<std::string>{"down, hint hidden", "up, hint shown", "down, hint hidden",
                                                "up, hint shown", "down, hint hidden", "up, hint shown"}));
}

}  // namespace
}  // namespace GameTests
