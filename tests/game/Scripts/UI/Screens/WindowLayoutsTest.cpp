#include "support/GameScreensFixture.h"

#include "engine/platform/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/UI/Animator/StandardPopupAnimator.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Screens/GameScreen.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/Screens/LoseScreen.h"
#include "game/Scripts/UI/Screens/StartScreen.h"
#include "game/Scripts/UI/Screens/TapToStartScreen.h"
#include "game/Scripts/UI/Screens/WinScreen.h"

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace GameTests {
namespace {

using namespace Scripts::UI::Screens;
using Scripts::UI::Popups::SettingsPopup;
using AnyWindow = Scripts::UI::WindowBase::Window;

// What the player sees of a window: texts, icons and buttons, each with the button it
// belongs to (an icon on a button is part of it), as laid out on the canvas now.
struct Control {
    // Not owned: the pointers stay good while the window's objects live, and the list is dropped
    // when the check returns.
    Engine::SceneObject* object;
    // The nearest button at or above the object, or the object itself when there is none, so it is
    // never null.
    Engine::SceneObject* group;
    // A snapshot in screen pixels with y down, taken during the walk; it does not follow later
    // movement.
    Engine::RectF rect;
};

// The walk starts at the object itself, so an object counts as being under itself. A null object
// gives false.
bool IsUnder(const Engine::SceneObject* object, const Engine::SceneObject* ancestor) {
    for (const Engine::SceneObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Climbs until it meets a button. A label inside a button gets that button as its group, while a
// free-standing label is a group of its own.
Engine::SceneObject* GroupOf(Engine::SceneObject* object) {
    for (Engine::SceneObject* o = object; o; o = o->Parent())
        if (o->GetComponent<Engine::Button>()) return o;
    return object;
}

void Collect(Engine::SceneObject& object, std::vector<Control>& controls) {
    if (!object.ActiveInHierarchy()) return;
    const auto* label = object.GetComponent<Engine::Label>();
    const auto* image = object.GetComponent<Engine::Image>();
    const bool shows =
        (label && !label->Text().empty()) || (image && image->GetSprite()) || object.GetComponent<Engine::Button>();
    if (shows) controls.push_back({&object, GroupOf(&object), object.GetComponent<Engine::UIRect>()->ScreenRect()});
    for (int i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), controls);
}

// The comparisons are strict, so rectangles that merely touch don't overlap: with a at x 0 and w
// 100 and b at x 100, b.x < a.x + a.w is 100 < 100, which is false.
bool Overlap(const Engine::RectF& a, const Engine::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct LayoutCase {
    const char* name;
    // Opens the window and hands it back, so that one loop can treat screens, popups and the level
    // alike.
    std::function<AnyWindow&()> open;
};

// Every window as a player sees it on a phone whose status bar and home indicator take
// 90 and 60 pixels of the 1080 x 1920 display.
class LayoutTest : public GameScreensTest {
protected:
    // The y-up area set in SetUp runs from 60 to 1830. Flipped on a height of 1920, its top lies
    // at 1920 - 1830 = 90 and its bottom at 90 + 1770 = 1860.
    static constexpr Engine::RectF SafeOnScreen{0, 90, 1080, 1770};  // y down

    void SetUp() override {
        GameScreensTest::SetUp();
        Engine::Display::Of(Runtime()).OverrideSafeArea(
            Engine::RectF{0, 60, 1080, 1770});  // y up, as the platform gives it
        Scripts::Data::Progress::Coins().SetValue(12500);
        Scripts::Data::Progress::CurrentLevel().SetValue(128);
    }

    // Expects the window to be open and at rest, since the rectangles are taken as they are at
    // this moment.
    void CheckLayout(AnyWindow& window) {
        std::vector<Control> controls;
        Collect(*window.Object().Find("Content"), controls);
        // Without this stop an empty list would pass, as the loops below would have nothing to
        // check.
        ASSERT_FALSE(controls.empty());
        Engine::Painter& painter = Engine::Renderer::Find(Runtime())->GetPainter();
        for (const Control& c : controls) {
            SCOPED_TRACE(c.object->Name());
            const Engine::RectF& r = c.rect;
            // Half a pixel of slack absorbs float rounding, so the lowest edge let through is
            // 1860.5.
            EXPECT_GE(r.x, SafeOnScreen.x - 0.5f);
            EXPECT_GE(r.y, SafeOnScreen.y - 0.5f);
            EXPECT_LE(r.x + r.w, SafeOnScreen.x + SafeOnScreen.w + 0.5f);
            EXPECT_LE(r.y + r.h, SafeOnScreen.y + SafeOnScreen.h + 0.5f);
            if (const auto* label = c.object->GetComponent<Engine::Label>(); label && !label->Text().empty()) {
                Engine::TextStyle style = label->Style();
                // A wrapping label is measured at its own width, so text that is too long shows up
                // as too much height; otherwise it shows up as too much width.
                if (label->Wrap()) style.wrapWidth = static_cast<int>(r.w);
                const Engine::Vec2 text = painter.MeasureText(label->Text(), style);
                EXPECT_LE(text.x, r.w + 1) << label->Text();
                EXPECT_LE(text.y, r.h + 1) << label->Text();
                EXPECT_GE(style.size, 40) << label->Text();  // readable at arm's length on a phone
            }
            if (c.object->GetComponent<Engine::Button>()) {
                EXPECT_GE(r.w, 100);  // a finger's width
                EXPECT_GE(r.h, 100);
            }
        }
        // Starting j at i + 1 compares each pair once and never a control with itself.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = controls[i];
                const Control& b = controls[j];
                // Parts of one button, and an object with its own ancestor, lie on top of each
                // other by design, so such pairs are exempt.
                if (a.group == b.group || IsUnder(a.object, b.object) || IsUnder(b.object, a.object)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.object->Name() << " and " << b.object->Name();
            }
    }
};

// A window that opens without a payload or any set-up.
template <typename TWindow>
AnyWindow& OpenPlain() {
    TWindow& window = *Scripts::UI::System::UISystem::Get<TWindow>();
    window.Open();
    return window;
}

TEST_F(LayoutTest, EveryWindowKeepsItsControlsApartReadableAndInsideTheSafeArea) {
    const std::vector<LayoutCase> cases = {
        {"start",
         []() -> AnyWindow& {
             auto& s = Window<StartScreen>();
             s.SetupGameName("Video Levels");
             s.Open();
             return s;
         }},
        {"tap to start", OpenPlain<TapToStartScreen>},
        {"game", OpenPlain<GameScreen>},
        {"level",
         []() -> AnyWindow& {
             auto& level = Window<LevelScreen>();
             level.Open(Scripts::Data::Progress::CurrentLevel().Value());
             level.EnableRestartButton();
             return level;
         }},
        {"input", OpenPlain<InputScreen>},
        {"win", OpenPlain<WinScreen>},
        {"lose", OpenPlain<LoseScreen>},
        {"settings", OpenPlain<SettingsPopup>},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnyWindow& window = c.open();
        Advance(Scripts::UI::Animator::StandardPopupAnimator::OpenDuration + 0.05);
        CheckLayout(window);
        window.ForceClose();
    }
}

// CheckLayout compares controls within one window, so a clash between the input screen and the
// level screen needs its own test.
TEST_F(LayoutTest, TheHoldHintAndTheRestartButtonShareTheScreenWithoutOverlapping) {
    Window<InputScreen>().Open();
    auto& level = Window<LevelScreen>();
    level.Open(3);
    level.EnableRestartButton();
    Step();
    const Engine::RectF hint = RectOf(Window<InputScreen>(), "Content/HoldToPlay").ScreenRect();
    const Engine::RectF restart = RectOf(level, "Content/RestartButton").ScreenRect();
    EXPECT_FALSE(Overlap(hint, restart));
    // A press on the restart button is the button's; anywhere else the input screen's.
    int downs = 0;
    Window<InputScreen>().PointerDown.Add([&] { ++downs; });
    pointer->Press(Engine::ScriptedPointer::CenterOf(RectOf(level, "Content/RestartButton")));
    Step();
    EXPECT_EQ(downs, 0);
    // Ends the first press, so that the next one counts as a new press and not as a continued
    // hold.
    pointer->Release({0, 0});
    // The middle column of the 1080 wide canvas, away from the restart button; the count goes from
    // 0 to 1.
    pointer->Press({540, 1000});
    Step();
    EXPECT_EQ(downs, 1);
}

// A number the sample-clip script sets at the start of a line ("name=0.34").
float ScriptValue(const std::string& script, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(script, match, std::regex("(^|\n)" + name + "=([0-9.]+)")))
        throw std::runtime_error(name + " is not set in tools/make_sample_clips.sh");
    return std::stof(match[2]);
}

// The clips are 540 x 960, shown twice as large on the canvas; each caption is centred,
// and no wider than this on the canvas.
constexpr float ClipScale = 2, CaptionWidth = 640;

// Adds the sliders under `object` (a progress bar shows no sprite, so Collect leaves it out).
void CollectSliders(Engine::SceneObject& object, std::vector<Control>& controls) {
    if (!object.ActiveInHierarchy()) return;
    if (object.GetComponent<Engine::Slider>())
        controls.push_back({&object, &object, object.GetComponent<Engine::UIRect>()->ScreenRect()});
    for (int i = 0; i < object.ChildCount(); ++i) CollectSliders(*object.Child(i), controls);
}

TEST_F(LayoutTest, TheSampleClipsCaptionAndClockLieWhereNoControlOfAScreenOverTheVideoIs) {
    std::ifstream in(VL_RESOURCES_DIR "/../tools/make_sample_clips.sh");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    auto box = [&](const char* top, const char* size) {
        // A line of text is at most 1.2 times its font size tall.
        return Engine::RectF{(1080 - CaptionWidth) / 2, ScriptValue(script, top) * 1920, CaptionWidth,
                             ScriptValue(script, size) * ClipScale * 1.2f};
    };
    const Engine::RectF caption = box("caption_top", "caption_size");
    const Engine::RectF clock = box("clock_top", "clock_size");
    EXPECT_FALSE(Overlap(caption, clock));
    // The screens shown over a level's video. The start screen is never: its own background
    // covers the whole canvas.
    auto& start = Window<StartScreen>();
    start.Open();
    Step();
    const auto* background = start.Object().GetComponent<Engine::Image>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetColor().a, 1);
    const Engine::RectF whole = start.Object().GetComponent<Engine::UIRect>()->ScreenRect();
    EXPECT_TRUE(whole.x <= 0 && whole.y <= 0 && whole.w >= 1080 && whole.h >= 1920);
    start.ForceClose();
    const std::vector<LayoutCase> cases = {
        {"game", OpenPlain<GameScreen>},
        {"level",
         []() -> AnyWindow& {
             auto& level = Window<LevelScreen>();
             level.Open(128);
             level.EnableRestartButton();
             return level;
         }},
        {"input", OpenPlain<InputScreen>},
    };
    // On a phone with a status bar and a home indicator, and in a window (all of it safe).
    for (const bool phone : {true, false}) {
        if (!phone) Engine::Display::Of(Runtime()).OverrideSafeArea(std::nullopt);
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (phone ? " on a phone" : " in a window"));
            AnyWindow& window = c.open();
            Step();
            std::vector<Control> controls;
            Collect(*window.Object().Find("Content"), controls);
            CollectSliders(*window.Object().Find("Content"), controls);
            ASSERT_FALSE(controls.empty());
            for (const Control& control : controls) {
                const Engine::RectF& r = control.rect;
                EXPECT_FALSE(Overlap(control.rect, caption))
                    << control.object->Name() << " covers the caption: " << r.y << ".." << r.y + r.h;
                EXPECT_FALSE(Overlap(control.rect, clock))
                    << control.object->Name() << " covers the clock: " << r.y << ".." << r.y + r.h;
            }
            window.ForceClose();
        }
    }
}

}  // namespace
}  // namespace GameTests
