/*
 * Checks the window framework on a small UI written as JSON in the test, independent of the game's
 * packed one. The test windows derive from the framework's base classes, and some record the hooks
 * that reach them. The fixture registers these classes by name, and Build then creates the tree
 * and runs Setup, so a class has to be registered before a layout naming it is built. After that
 * the tests open and close windows, step frames at 60 a second, and look at active flags, sibling
 * order, the time scale and the counts kept by the time object.
 */
#include "support/UiGameFixture.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "game/Scripts/UI/WindowBase/PayloadedPopup.h"
#include "game/Scripts/UI/WindowBase/SimplePopup.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

#include <string>
#include <vector>

namespace GameTests {
namespace {

using Scripts::UI::System::UISystem;
using Scripts::UI::WindowBase::Window;

// Keeps the base class's behaviour, so opening it leaves its place among its siblings alone.
class PlainScreen : public Scripts::UI::WindowBase::SimpleScreen {};
// Derives from PlainScreen: fetching PlainScreen must still give the PlainScreen.
class TopScreen : public PlainScreen {
protected:
    // Makes opening move the window to the last sibling position, in front of the others.
    bool MakeTopOnLoad() const override { return true; }
};

// Stops game time while open and accepts the back key. Its log separates the request to close from
// the closing itself, since an animation runs between the two.
class PausingPopup : public Scripts::UI::WindowBase::SimplePopup {
public:
    // In call order: "close button" when a close is asked for, "on close" when the popup really
    // closes. A forced close leaves only the second.
    std::vector<std::string> calls;

protected:
    bool ShouldStopTime() const override { return true; }
    bool ShouldCloseOnBackButtonClicked() const override { return true; }
    void OnCloseButtonClicked() override { calls.push_back("close button"); }
    void OnClose() override { calls.push_back("on close"); }
};

// Its layout entry has no animator, so opening and closing take effect within the call.
class InstantPopup : public Scripts::UI::WindowBase::SimplePopup {};

// Opened with a payload: records what it was handed and whether it was open by then.
class NamedPopup : public Scripts::UI::WindowBase::PayloadedPopup<std::string> {
public:
    std::vector<std::string> opened;
    bool openWhenHanded = false;

protected:
    void OnOpen(std::string payload) override {
        // Read at the moment of the hand-over, which is what proves that activation comes before
        // the payload.
        openWhenHanded = Object().ActiveSelf();
        opened.push_back(std::move(payload));
    }
};

// The children of Windows start in the sibling order Video 0, Game 1, Settings 2, Notice 3, and
// the tests count on it. Each "type" must match a registered name, and each "ref" is a path
// starting below the root. Two tests search this text for the opening of the Video entry, so its
// spacing matters too.
constexpr const char* Layout = R"({
  "name": "UISystem",
  "components": [ { "type": "UISystem", "windowsParent": { "ref": "Windows" } } ],
  "children": [ { "name": "Windows", "components": [ { "type": "UIRect" } ], "children": [
    { "name": "Video", "components": [ { "type": "UIRect" }, { "type": "PlainScreen" } ] },
    { "name": "Game", "components": [ { "type": "UIRect" }, { "type": "TopScreen" } ] },
    { "name": "Settings",
      "components": [ { "type": "UIRect" }, { "type": "AlphaGroup" }, { "type": "Image", "color": "#80808080" },
                      { "type": "StandardPopupAnimator", "content": { "ref": "Windows/Settings/Panel" } },
                      { "type": "PausingPopup", "closeButtons": [ { "ref": "Windows/Settings/Panel/Close" } ] } ],
      "children": [ { "name": "Panel",
        "components": [ { "type": "UIRect", "anchor": [0.5, 0.5], "size": [800, 600] }, { "type": "Image" } ],
        "children": [ { "name": "Close", "components": [
          { "type": "UIRect", "anchor": [1, 1], "pivot": [1, 1], "size": [140, 140] }, { "type": "Image" }, { "type": "Button" } ] } ] } ] },
    { "name": "Notice", "components": [ { "type": "UIRect" }, { "type": "InstantPopup" } ] }
  ] } ]
})";

class WindowFrameworkTest : public TestSupport::UiGameTest {
protected:
    void SetUp() override {
        TestSupport::UiGameTest::SetUp();
        // The names are the ones the layout uses. NamedPopup is missing here because only one test
        // needs it and registers it itself.
        Engine::ComponentTypes::Register<PlainScreen>("PlainScreen");
        Engine::ComponentTypes::Register<TopScreen>("TopScreen");
        Engine::ComponentTypes::Register<PausingPopup>("PausingPopup");
        Engine::ComponentTypes::Register<InstantPopup>("InstantPopup");
    }

    // Setup is called explicitly once the tree exists. Its errors pass through to the caller,
    // which is how the tests with a faulty layout see them.
    UISystem* Build(const std::string& layout = Layout) {
        auto source = Engine::Template::FromText(layout, "Layout.json");
        system = Runtime().GetWorld().Instantiate(*source)->GetComponent<UISystem>();
        system->Setup();
        return system;
    }
    // Usable only after Build, as system is null until then.
    Engine::SceneObject& Windows() { return *system->Object().Find("Windows"); }
    Engine::Vec2 CloseButtonCentre() {
        return Engine::ScriptedPointer::CenterOf(
            *UISystem::Get<PausingPopup>()->Object().Find("Panel/Close")->GetComponent<Engine::UIRect>());
    }
    void ClickCloseButton() { pointer->Click(CloseButtonCentre()); }

    UISystem* system = nullptr;
};

TEST_F(WindowFrameworkTest, AfterSetupEveryWindowIsClosedAndFetchedByItsExactClass) {
    Build();
    for (int i = 0; i < Windows().ChildCount(); ++i) EXPECT_FALSE(Windows().Child(i)->ActiveSelf());
    EXPECT_TRUE(system->OpenWindows().empty());
    EXPECT_EQ(UISystem::Get<PlainScreen>()->Object().Name(), "Video");
    // TopScreen is also a PlainScreen, so a lookup that accepted derived classes could confuse the
    // two.
    EXPECT_EQ(UISystem::Get<TopScreen>()->Object().Name(), "Game");
}

TEST_F(WindowFrameworkTest, FetchingAClassWithoutAWindowNamesTheClass) {
    Build();
    try {
        UISystem::Get<Scripts::UI::Screens::LostConnectionScreen>();
        // Reached only if the fetch did not throw.
        FAIL() << "expected an invalid-operation error";
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Scripts::UI::Screens::LostConnectionScreen not found");
    }
}

TEST_F(WindowFrameworkTest, AContainerChildWithoutAWindowStopsSetupByName) {
    std::string layout = Layout;
    // Replacing zero characters inserts the text, so Banner becomes the first child of the
    // container. It has a UIRect but no window.
    layout.replace(layout.find("{ \"name\": \"Video\""), 0,
                   R"({ "name": "Banner", "components": [ { "type": "UIRect" } ] }, )");
    try {
        Build(layout);
        FAIL() << "expected an invalid-operation error";
    } catch (const Engine::InvalidOperationError& e) {
        // The message names the scene object, because there is no window class to name.
        EXPECT_STREQ(e.what(), "Banner do not have Window component");
    }
}

TEST_F(WindowFrameworkTest, TwoWindowsOfOneClassAreADuplicateKey) {
    std::string layout = Layout;
    // Video2 goes in front of Video with the same class, so the two share one key. Game does not
    // clash with them although its class derives from theirs.
    layout.replace(layout.find("{ \"name\": \"Video\""), 0,
                   R"({ "name": "Video2", "components": [ { "type": "UIRect" }, { "type": "PlainScreen" } ] }, )");
    EXPECT_THROW(Build(layout), Engine::ArgumentError);
}

TEST_F(WindowFrameworkTest, OpeningIsSeenWhileInactiveAndClosedAfterDeactivation) {
    Build();
    auto* screen = UISystem::Get<PlainScreen>();
    std::vector<std::string> seen;
    // Both handlers read the active flag during the event, which tells on which side of the
    // activation change it is raised.
    screen->Opening.Add(
        [&](Window& w) { seen.push_back(w.Object().ActiveSelf() ? "opening active" : "opening inactive"); });
    screen->Closed.Add(
        [&](Window& w) { seen.push_back(w.Object().ActiveSelf() ? "closed active" : "closed inactive"); });
    screen->Open();
    EXPECT_TRUE(screen->Object().ActiveSelf());
    screen->Close();
    // Opening comes before the window is activated and Closed after it is deactivated.
    EXPECT_EQ(seen, (std::vector<std::string>{"opening inactive", "closed inactive"}));
}

TEST_F(WindowFrameworkTest, OnlyScreensThatAskForItAreBroughtToTheTop) {
    Build();
    auto* video = UISystem::Get<PlainScreen>();
    auto* game = UISystem::Get<TopScreen>();
    game->Open();
    // Game moves from position 1 to 3, the last of four.
    EXPECT_EQ(game->Object().SiblingIndex(), Windows().ChildCount() - 1);
    video->Open();
    // Video was first in the layout and stays there, although it was opened later than Game.
    EXPECT_EQ(video->Object().SiblingIndex(), 0);
}

TEST_F(WindowFrameworkTest, AStoppingPopupAnimatesOnUnscaledTimeAndGivesTimeBackAfterClosing) {
    Build();
    auto* popup = UISystem::Get<PausingPopup>();
    auto* group = popup->Object().GetComponent<Engine::AlphaGroup>();
    Engine::Transform& panel = popup->Object().Find("Panel")->GetTransform();
    popup->Open();
    EXPECT_EQ(popup->Object().SiblingIndex(), Windows().ChildCount() - 1);
    // No step has run yet: time stops within Open itself, and the animation stands at its start,
    // transparent and at 0.6 of full size.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 0.6f);
    Step(9);  // 0.15 s
    // The animation has moved on although the time scale is 0, so it cannot be running on scaled
    // time.
    EXPECT_GT(group->Alpha(), 0.5f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_GT(panel.LocalScale().x, 0.8f);
    // Nineteen steps in all, about 0.32 s, by which time the opening is complete.
    Step(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);

    popup->Close();
    Step(3);  // half-way through the 0.1 s closing
    EXPECT_TRUE(popup->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Time is still held while the popup animates out.
    EXPECT_EQ(time->returns, 0);
    // Seven steps are about 0.117 s, just past the closing's 0.1 s. Only now is the popup inactive
    // and time given back.
    Step(4);
    EXPECT_FALSE(popup->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(time->returns, 1);
}

TEST_F(WindowFrameworkTest, TheCloseButtonWaitsForTheOpeningAndClosesOnceWhenPressedTwice) {
    Build();
    auto* popup = UISystem::Get<PausingPopup>();
    int closed = 0;
    popup->Closed.Add([&](Window&) { ++closed; });
    popup->Open();
    // Five steps are about 0.08 s, so the click lands while the popup is still opening.
    Step(5);
    ClickCloseButton();
    Step();
    EXPECT_TRUE(popup->calls.empty());
    Step(20);  // opening done

    ClickCloseButton();
    Step();
    ClickCloseButton();  // during the closing animation
    Step();
    // Twelve steps since the first accepted click make 0.2 s, twice the closing time, so a second
    // close would have shown up by now.
    Step(10);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(time->returns, 1);
    // Of three clicks only the middle one gets through: the first came too early and the last
    // during the closing.
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"close button", "on close"}));
}

TEST_F(WindowFrameworkTest, TheBackKeyClosesThePopupLikeItsCloseButton) {
    Build();
    auto* popup = UISystem::Get<PausingPopup>();
    popup->Open();
    // The opening has to finish first, since close requests do not count before that.
    Step(20);
    PressBackKey();
    Step();
    // The key takes the same path as the button: the request is recorded at once, the closing only
    // after the animation.
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"close button"}));
    EXPECT_TRUE(popup->Object().ActiveSelf());  // closing animation
    Step(10);
    EXPECT_FALSE(popup->Object().ActiveSelf());
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"close button", "on close"}));
    // Once closed, the popup must no longer listen to the key, so the record stays at two entries.
    PressBackKey();
    Step();
    EXPECT_EQ(popup->calls.size(), 2u);
}

TEST_F(WindowFrameworkTest, APopupWithoutAnAnimatorOpensAndClosesAtOnce) {
    Build();
    auto* popup = UISystem::Get<InstantPopup>();
    popup->Open();
    EXPECT_TRUE(popup->Object().ActiveSelf());
    popup->Close();
    EXPECT_FALSE(popup->Object().ActiveSelf());
    // This popup does not ask for time to stop, so opening it must leave the time object alone.
    EXPECT_EQ(time->stops, 0);
}

TEST_F(WindowFrameworkTest, APayloadedPopupOpensThenHandsItsPayloadOverEachTime) {
    // Has to come before Build, because the layout below names this class.
    Engine::ComponentTypes::Register<NamedPopup>("NamedPopup");
    Build(R"({
  "name": "UISystem",
  "components": [ { "type": "UISystem", "windowsParent": { "ref": "Windows" } } ],
  "children": [ { "name": "Windows", "components": [ { "type": "UIRect" } ], "children": [
    { "name": "Named", "components": [ { "type": "UIRect" }, { "type": "NamedPopup" } ] } ] } ]
})");
    auto* popup = UISystem::Get<NamedPopup>();
    ASSERT_FALSE(popup->Object().ActiveSelf());
    popup->Open("level 3");
    EXPECT_TRUE(popup->Object().ActiveSelf());
    EXPECT_TRUE(popup->openWhenHanded);
    popup->Close();
    EXPECT_FALSE(popup->Object().ActiveSelf());
    popup->Open("level 4");
    // Opening again delivers the new payload, and the earlier one is not handed over a second
    // time.
    EXPECT_EQ(popup->opened, (std::vector<std::string>{"level 3", "level 4"}));
}

TEST_F(WindowFrameworkTest, CloseAllWithNothingOpenDoesNothing) {
    Build();
    int closed = 0;
    UISystem::Get<PlainScreen>()->Closed.Add([&](Window&) { ++closed; });
    system->CloseAll();
    EXPECT_EQ(closed, 0);
    // Nothing had stopped time, so there is nothing to give back.
    EXPECT_EQ(time->returns, 0);
}

TEST_F(WindowFrameworkTest, CloseAllClosesAScreenAndAPopupInOneCall) {
    Build();
    auto* screen = UISystem::Get<PlainScreen>();
    auto* popup = UISystem::Get<PausingPopup>();
    std::vector<std::string> closed;
    screen->Closed.Add([&](Window& w) { closed.push_back(w.Object().Name()); });
    popup->Closed.Add([&](Window& w) { closed.push_back(w.Object().Name()); });
    screen->Open();
    popup->Open();
    // Lets the opening finish, so this covers closing a fully open popup; the test after this one
    // interrupts the opening.
    Step(20);
    system->CloseAll();
    // Checked without a step in between: CloseAll skips the closing animation, and both events
    // have been raised when it returns. Here they follow the order of opening.
    EXPECT_EQ(closed, (std::vector<std::string>{"Video", "Settings"}));
    EXPECT_FALSE(screen->Object().ActiveSelf());
    EXPECT_FALSE(popup->Object().ActiveSelf());
    EXPECT_TRUE(system->OpenWindows().empty());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);

    // Force-closed popups let go of their buttons: the back key no longer reaches them.
    PressBackKey();
    Step(10);
    EXPECT_EQ(closed.size(), 2u);
    // The key press must not give time back a second time.
    EXPECT_EQ(time->returns, 1);
}

TEST_F(WindowFrameworkTest, APopupForceClosedWhileOpeningStaysDeaf) {
    Build();
    auto* popup = UISystem::Get<PausingPopup>();
    popup->Open();
    // Three steps are 0.05 s, so the popup is closed in the middle of its opening.
    Step(3);
    system->CloseAll();
    Step(30);  // the interrupted opening would have finished by now
    PressBackKey();
    Step(10);
    // No "close button" entry: the interrupted opening must not start listening for the back key
    // after the popup has gone.
    EXPECT_TRUE(popup->calls == std::vector<std::string>{"on close"});
}

}  // namespace
}  // namespace GameTests
