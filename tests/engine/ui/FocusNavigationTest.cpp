/*
 * Steers the focus over a small screen of buttons with scripted keys, a virtual pad and mouse
 * clicks. Input is queued first and takes effect in the following Step(); the tests then compare
 * the focused button's name, the clicks counted per button and, at the end, the pixels of the
 * outline. The popup shows how a scope holds the focus while it is open. A test that uses a pad
 * creates it itself and steps once before pressing anything.
 */
#include "support/UiTestFixture.h"
#include "support/VirtualGamepad.h"

#include "engine/platform/EventPump.h"
#include "engine/platform/ScriptedKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"

#include <functional>
#include <map>
#include <string>

namespace EngineTests {
namespace {

using Engine::FocusNavigation;
using Engine::Vec2;
using TestSupport::VirtualGamepad;

// A light card with three buttons: Left and Right on the top row, Bottom under them; and a
// popup (closed at first) that covers the whole canvas with its one button, Close.
class FocusNavigationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        keys = std::make_unique<Engine::ScriptedKeys>(Runtime());
        focus = &FocusNavigation::Of(Runtime());
        // The pixel test compares against this card colour and the button colour in MakeButton(),
        // so they must change together.
        Engine::Image* card = MakeImage("Card", nullptr, Engine::Color::FromHex(0xF1F5F9FF));
        screen = &card->Object();
        MakeButton("Left", screen, {300, 1400});
        MakeButton("Right", screen, {780, 1400});
        MakeButton("Bottom", screen, {540, 600});
        // Created after the card, so it is drawn over it and hides the three buttons while active.
        popup = &MakeImage("Popup", nullptr, Engine::Color::FromHex(0x0F172AFF))->Object();
        MakeButton("Close", popup, {540, 960});
        popup->SetActive(false);
    }
    void TearDown() override {
        // The keys were built on the runtime, so they are let go before the base class tears down.
        pad.reset();
        keys.reset();
        UiTest::TearDown();
    }

    // A 300 x 200 button centred on a design point (y up from the bottom, as anchors are).
    void MakeButton(const std::string& name, Engine::SceneObject* parent, Vec2 centre) {
        Engine::Image* image = MakeImage(name, parent, Engine::Color::FromHex(0x2563EBFF), {0, 0}, {0, 0});
        image->Object().GetComponent<Engine::UIRect>()->Place({0, 0}, centre, {300, 200});
        auto* button = image->Object().AddComponent<Engine::Button>();
        // The name is captured by value, since the reference parameter ends with this call. An
        // entry in `clicks` first appears with a click or a lookup, so an empty map means that
        // nothing was clicked.
        button->Clicked.Add([this, name] { ++clicks[name]; });
        buttons[name] = button;
    }
    std::string FocusedName() {
        Engine::Component* focused = focus->Focused();
        return focused ? focused->Object().Name() : "none";
    }
    // Press and release fall into the same frame, so one call is a complete key stroke. Tests that
    // look at the held state use `keys` directly.
    void Key(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        keys->Press(key, modifiers);
        keys->Release(key, modifiers);
        Step();
    }
    // Needs `pad` to be set. Unlike Key(), it holds the button for one whole frame and spends a
    // second one on the release.
    void Pad(SDL_GameControllerButton button) {
        pad->Press(button);
        Step();
        pad->Release(button);
        Step();
    }
    void OpenPopup() {
        popup->SetActive(true);
        // The popup is made active first, so that its button can be reached when the scope looks
        // for a control to focus.
        focus->OpenScope(*popup);
    }
    void ClosePopup() {
        popup->SetActive(false);
        focus->CloseScope(*popup);
    }

    std::unique_ptr<Engine::ScriptedKeys> keys;
    // Stays null until a test plugs one in.
    std::unique_ptr<VirtualGamepad> pad;
    // Belongs to the runtime; the fixture just points to it.
    FocusNavigation* focus = nullptr;
    Engine::SceneObject* screen = nullptr;
    Engine::SceneObject* popup = nullptr;
    std::map<std::string, Engine::Button*> buttons;
    std::map<std::string, int> clicks;
};

TEST_F(FocusNavigationTest, TheFirstKeyShowsTheFocusThenArrowsAndTabMoveInScreenOrder) {
    EXPECT_FALSE(focus->OutlineShown());
    Key(SDLK_DOWN);  // only shows where the focus is: the first control in reading order
    EXPECT_TRUE(focus->OutlineShown());
    EXPECT_EQ(FocusedName(), "Left");
    // Bottom lies 240 units to the side of both Left (540 - 300) and Right (780 - 540), so going
    // up from it is a tie, which Left wins.
    const std::pair<SDL_Keycode, std::string> steps[] = {
        {SDLK_RIGHT, "Right"}, {SDLK_RIGHT, "Right"},  // nothing further right
        {SDLK_DOWN, "Bottom"}, {SDLK_UP, "Left"},     {SDLK_TAB, "Right"},
        {SDLK_TAB, "Bottom"},  {SDLK_TAB, "Left"},  // Tab goes round
    };
    for (const auto& [key, expected] : steps) {
        Key(key);
        EXPECT_EQ(FocusedName(), expected) << SDL_GetKeyName(key);
    }
    // Shift+Tab goes round as well: from Left, the first control, back to Bottom, the last.
    Key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(FocusedName(), "Bottom");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigationTest, EnterSpaceAndAPadsAPressTheFocusedButtonAndClickItOnRelease) {
    pad = std::make_unique<VirtualGamepad>();
    Step();
    // The first stroke just shows the focus on Left; the second one moves it.
    Key(SDLK_RIGHT);
    Key(SDLK_RIGHT);
    ASSERT_EQ(FocusedName(), "Right");
    // Each entry presses on true and releases on false, so that three different inputs go through
    // the same checks.
    const std::vector<std::pair<std::string, std::function<void(bool)>>> presses{
        {"Enter", [&](bool down) { down ? keys->Press(SDLK_RETURN) : keys->Release(SDLK_RETURN); }},
        {"Space", [&](bool down) { down ? keys->Press(SDLK_SPACE) : keys->Release(SDLK_SPACE); }},
        {"pad A",
         [&](bool down) { down ? pad->Press(SDL_CONTROLLER_BUTTON_A) : pad->Release(SDL_CONTROLLER_BUTTON_A); }},
    };
    int expected = 0;
    for (const auto& [name, press] : presses) {
        press(true);
        Step();
        EXPECT_TRUE(buttons["Right"]->IsPressed()) << name;
        // While the button is held the count must stay as it was; the release then raises it by
        // one, from 0 up to 3 over the three inputs.
        EXPECT_EQ(clicks["Right"], expected) << name;
        press(false);
        Step();
        EXPECT_FALSE(buttons["Right"]->IsPressed()) << name;
        EXPECT_EQ(clicks["Right"], ++expected) << name;
    }
    // Looking up clicks["Right"] adds just that key, so a size of 1 means no other button was
    // clicked.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(FocusNavigationTest, APadsDPadAndLeftStickMoveTheFocusAndTheStickMustComeBackBeforeTheNextMove) {
    pad = std::make_unique<VirtualGamepad>();
    Step();
    Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);  // shows the focus
    EXPECT_TRUE(focus->OutlineShown());
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(FocusedName(), "Right");
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusedName(), "Bottom");

    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // up
    Step();
    EXPECT_EQ(FocusedName(), "Left");
    // The stick is still pushed up at this point. The sideways push counts all the same, so each
    // axis keeps its own state.
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);  // right
    Step();
    EXPECT_EQ(FocusedName(), "Right");
    // Back to the middle, which allows the vertical axis to move the focus again.
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Step();
    // Two limits are at work: from rest, 12000 is too little to count as a push, while after a
    // push, 20000 is too much to count as let go. A stick trembling near one limit therefore
    // cannot move the focus repeatedly.
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 12000);  // between the lines: not pushed yet
    Step();
    EXPECT_EQ(FocusedName(), "Right");
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Step();
    EXPECT_EQ(FocusedName(), "Bottom");
    // Both values are set before one Step(), so the dip and the renewed push are handled in the
    // same frame.
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 20000);  // still pushed: no second move
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Step();
    EXPECT_EQ(FocusedName(), "Bottom");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigationTest, APopupTakesTheFocusKeepsItInsideAndGivesItBackWhenItCloses) {
    Key(SDLK_TAB);
    Key(SDLK_TAB);
    ASSERT_EQ(FocusedName(), "Right");
    OpenPopup();
    // No Step() in between: opening the scope moves the focus at once.
    EXPECT_EQ(FocusedName(), "Close");
    // What the popup covers cannot take the focus.
    for (SDL_Keycode key : {SDLK_TAB, SDLK_DOWN, SDLK_LEFT}) {
        Key(key);
        EXPECT_EQ(FocusedName(), "Close") << SDL_GetKeyName(key);
    }
    Key(SDLK_RETURN);
    EXPECT_EQ(clicks["Close"], 1);
    ClosePopup();
    // The focus returns to the button that had it, not to the first control of the screen.
    EXPECT_EQ(FocusedName(), "Right");
    Key(SDLK_DOWN);
    EXPECT_EQ(FocusedName(), "Bottom");
}

TEST_F(FocusNavigationTest, AScreenThatOpensFocusesItsFirstControlOnceItCanBeReached) {
    Key(SDLK_TAB);
    ASSERT_EQ(FocusedName(), "Left");
    // Opened under a cover: its control takes the focus only when the cover goes.
    popup->SetActive(true);
    Engine::SceneObject* other = &MakeImage("Other", nullptr, Engine::Color::White())->Object();
    MakeButton("OtherButton", other, {540, 300});
    // Being the newest, it would otherwise be drawn on top and cover the card and the popup.
    other->SetSiblingIndex(0);  // drawn below everything
    focus->OpenScope(*other);
    focus->OpenScope(*popup);
    EXPECT_EQ(FocusedName(), "Close");
    popup->SetActive(false);
    focus->CloseScope(*popup);
    EXPECT_EQ(FocusedName(), "Left");  // back where it was before the popup
    // With the card and the popup both inactive, OtherButton is the one control left that can take
    // the focus.
    screen->SetActive(false);
    Key(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "OtherButton");
}

TEST_F(FocusNavigationTest, AMousePressHidesTheOutlineAndTheNextKeyOnlyShowsItAgain) {
    Key(SDLK_TAB);
    Key(SDLK_TAB);
    ASSERT_TRUE(focus->OutlineRect());
    pointer->Click({540, 200});  // on the card, not on a button
    Step();
    EXPECT_FALSE(focus->OutlineShown());
    EXPECT_FALSE(focus->OutlineRect());
    Key(SDLK_TAB);
    EXPECT_TRUE(focus->OutlineShown());
    // Still Right: hiding the outline keeps the focus, and the Tab that shows it again does not
    // move on to Bottom.
    EXPECT_EQ(FocusedName(), "Right");
}

TEST_F(FocusNavigationTest, ADisabledButtonTakesNoFocusAndStartPressesTheReachableMenuButton) {
    buttons["Left"]->SetInteractable(false);
    Key(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "Right");
    // Two strokes go from Right to Bottom and round to Right again; Left is passed over while it
    // is disabled.
    Key(SDLK_TAB);
    Key(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "Right");

    pad = std::make_unique<VirtualGamepad>();
    Step();
    Pad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(clicks.empty());  // no menu button
    // The focus stays on Right, so the click on Bottom shows that Start finds the menu button by
    // this mark and not by the focus.
    buttons["Bottom"]->SetOpensMenu(true);
    Pad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(clicks["Bottom"], 1);
    OpenPopup();
    Pad(SDL_CONTROLLER_BUTTON_START);  // covered by the popup
    EXPECT_EQ(clicks["Bottom"], 1);
    EXPECT_EQ(FocusedName(), "Close");
}

TEST_F(FocusNavigationTest, APadPulledOutDuringAPressReleasesItWithoutAClick) {
    pad = std::make_unique<VirtualGamepad>();
    Step();
    Key(SDLK_TAB);
    pad->Press(SDL_CONTROLLER_BUTTON_A);
    Step();
    ASSERT_TRUE(buttons["Left"]->IsPressed());
    // The A button is still down and its release will not come from the pad. The press has to end
    // anyway, but without the click that an ordinary release brings.
    pad->Unplug();
    Step();
    EXPECT_FALSE(buttons["Left"]->IsPressed());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigationTest, NothingMovesOrPressesWhileOtherFullScreenContentCoversTheGame) {
    Key(SDLK_TAB);
    int back = 0, coveredBack = 0;
    // Escape is reported through one of two events, depending on whether the game is covered;
    // counting both shows that each stroke reaches just one.
    Engine::EventPump& pump = Engine::EventPump::Of(Runtime());
    pump.BackPressed.Add([&] { ++back; });
    pump.CoveredBackPressed.Add([&] { ++coveredBack; });
    pump.SetCovered(true);
    Key(SDLK_TAB);
    Key(SDLK_RETURN);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(FocusedName(), "Left");
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(back, 0);
    EXPECT_EQ(coveredBack, 1);
    pump.SetCovered(false);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(back, 1);
}

TEST_F(FocusNavigationTest, TheOutlineIsADarkAndABrightBandAroundTheFocusedButton) {
    Key(SDLK_TAB);
    const std::optional<Engine::RectF> outline = focus->OutlineRect();
    ASSERT_TRUE(outline);
    // Left is 300 x 200 round (300, 520) on the canvas (y down).
    EXPECT_LT(outline->x, 150);
    EXPECT_GT(outline->x + outline->w, 450);
    // Takes red, green and blue out of 0xRRGGBB and ignores alpha: 0x0F172A gives 0x0F, 0x17 and
    // 0x2A. The shift binds tighter than the &.
    auto same = [](SDL_Color c, std::uint32_t rgb) {
        return c.r == (rgb >> 16 & 0xFF) && c.g == (rgb >> 8 & 0xFF) && c.b == (rgb & 0xFF);
    };
    // The middle row of Left, from 1920 - 1400 = 520, so the samples cross the outline's left side
    // well away from its corners.
    const int y = 520;
    const int x = static_cast<int>(outline->x);
    EXPECT_TRUE(same(PixelAt(x + 2, y), 0x0F172A));  // the dark band outside
    EXPECT_TRUE(same(PixelAt(x + 8, y), 0xFACC15));  // the bright band inside it
    EXPECT_TRUE(same(PixelAt(x - 2, y), 0xF1F5F9));  // the card beyond
    EXPECT_TRUE(same(PixelAt(300, y), 0x2563EB));    // the button itself untouched
    pointer->Click({540, 200});
    Step();
    // The pixel that was bright shows the card again, so it lay outside the button and nothing of
    // the outline remains.
    EXPECT_TRUE(same(PixelAt(x + 8, y), 0xF1F5F9));  // hidden after a mouse press
}

}  // namespace
}  // namespace EngineTests
