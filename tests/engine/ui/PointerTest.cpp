/*
 * Drives a scripted mouse and finger through a real UI tree and checks which object gets each
 * press, release, click or drag. PointerTest puts a button in the middle of a full-screen image
 * and counts its clicks; PointerOverlayTest adds overlays that are asked before the UI. Tests line
 * up pointer calls and then call Step, which runs the frame that handles them, so results are read
 * only after a Step. The last test drags a slider built from a template.
 */
#include "support/UiTestFixture.h"

#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Slider.h"
#include "engine/templates/Template.h"

#include <string>
#include <vector>

namespace EngineTests {
namespace {

using Engine::Vec2;

// Records the pointer events that reach its object.
class Recorder : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IEndDragHandler {
public:
    // Names in order of arrival. Tests compare the whole list, so an extra event fails as surely
    // as a missing one.
    std::vector<std::string> events;
    void OnPointerDown(const Engine::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const Engine::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const Engine::PointerEventData&) override { events.push_back("click"); }
    void OnEndDrag(const Engine::PointerEventData&) override { events.push_back("end drag"); }
};

// The button is 400 x 200 around the middle of the canvas, so it covers x 340 to 740 and y 860 to
// 1060. Points such as {5, 5} and {100, 100} miss it and land on the screen image behind.
class PointerTest : public UiTest {
protected:
    void SetUp() override {
        // Comes first, because MakeImage below builds on what the base fixture sets up.
        UiTest::SetUp();
        screen = MakeImage("Screen", nullptr, Engine::Color::Black());
        Engine::Image* image =
            MakeImage("Button", &screen->Object(), Engine::Color::White(), {0.5f, 0.5f}, {0.5f, 0.5f});
        image->Object().GetComponent<Engine::UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
        button = image->Object().AddComponent<Engine::Button>();
        button->Clicked.Add([this] { ++clicks; });
        centre = Engine::ScriptedPointer::CenterOf(*image->Object().GetComponent<Engine::UIRect>());
    }

    Engine::Image* screen = nullptr;
    Engine::Button* button = nullptr;
    Vec2 centre;
    int clicks = 0;
};

TEST_F(PointerTest, PressAndReleaseOverAButtonClicksItOnce) {
    pointer->Press(centre);
    Step();
    EXPECT_TRUE(button->IsPressed());
    // The press alone must not click; the click belongs to the release.
    EXPECT_EQ(clicks, 0);
    pointer->Release(centre);
    Step();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, APressedButtonLooksDarkerUntilReleased) {
    const int normal = PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)).r;
    pointer->Press(centre);
    Step();
    const int pressed = PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)).r;
    // The button is white, so one channel is enough to see it darken. The margin of 40 keeps a
    // rounding difference from passing as a pressed look.
    EXPECT_LT(pressed, normal - 40);
    // Released off the button, to show that the normal colour comes back even when no click
    // follows.
    pointer->Release({5, 5});
    Step();
    EXPECT_EQ(PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)).r, normal);
}

TEST_F(PointerTest, ReleasingAwayFromTheButtonDoesNotClick) {
    pointer->Press(centre);
    pointer->Release({5, 5});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerTest, ADragThatEndsOnTheButtonIsNotAClick) {
    pointer->Press(centre);
    // 60 pixels to the side is still on the button, whose half width is 200, and the release is
    // back at the centre. Only the movement in between can cancel the click, so a drag is judged
    // along the way and not from where it ends.
    pointer->MoveTo(centre + Vec2{60, 0});
    pointer->Release(centre);
    Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, AClickOnAPlainChildReachesTheButtonAbove) {
    auto* label = MakeRect("Caption", &button->Object())->AddComponent<Engine::Label>();
    label->SetText("PLAY");
    // Makes the label itself the thing that is hit; the click then has to climb to its parent to
    // be counted.
    label->SetPointerTarget(true);
    pointer->Click(centre);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, OnlyTheTopmostTargetTakesThePress) {
    // A full-screen cover over the button takes the press; nothing reaches the button.
    auto* cover = MakeImage("Cover", nullptr, Engine::Color::Clear())->Object().AddComponent<Recorder>();
    // The cover is drawn in a clear colour and still takes the press: being invisible does not let
    // the pointer through.
    pointer->Click(centre);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cover->events, (std::vector<std::string>{"down", "up", "click"}));

    // A group that lets the pointer through makes the button reachable again.
    cover->Object().AddComponent<Engine::AlphaGroup>()->SetBlocksPointer(false);
    pointer->Click(centre);
    Step();
    // One in total, as the first click never reached the button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ANonInteractableGroupTurnsTheButtonOff) {
    // Set on the button's parent, so this also shows that the setting reaches down to children.
    screen->Object().AddComponent<Engine::AlphaGroup>()->SetInteractable(false);
    pointer->Click(centre);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerTest, ADragEndsWithEndDragInsteadOfAClick) {
    auto* recorder = screen->Object().AddComponent<Recorder>();
    pointer->Press({100, 100});
    pointer->MoveTo({100, 400});
    pointer->Release({100, 400});
    Step();
    // The release comes before the end of the drag. There is no click, although press and release
    // hit the same object.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "up", "end drag"}));
}

TEST_F(PointerTest, AFingerTapClicksLikeTheMouse) {
    // Down and up carry the same finger id, which ties them together. The id 7 shows that ids need
    // not start at 0.
    pointer->FingerDown(7, centre);
    Step();
    EXPECT_TRUE(button->IsPressed());
    pointer->FingerUp(7, centre);
    Step();
    EXPECT_EQ(clicks, 1);
    // A lifted finger must leave no press behind.
    EXPECT_EQ(Engine::PointerInput::Of(Runtime()).PressedCount(), 0);
}

TEST_F(PointerTest, AButtonDestroyedWhilePressedIsForgotten) {
    pointer->Press(centre);
    Step();
    button->Object().Destroy();
    // Lets the destruction take effect before the release arrives, so the release meets a press
    // whose target is gone. The button pointer must not be used from here on.
    Step();
    pointer->Release(centre);
    Step();
    EXPECT_EQ(clicks, 0);
}

// Takes the presses inside its area and records what it gets.
class AreaOverlay : public Engine::IPointerOverlay {
public:
    explicit AreaOverlay(Engine::RectF area) : area(area) {}
    // Returning false passes the press on to whatever is asked next; returning true claims it, and
    // its release then comes to this overlay too.
    bool OnOverlayPointerDown(const Engine::PointerEventData& data) override {
        if (!area.Contains(data.position)) return false;
        events.push_back("down");
        return true;
    }
    void OnOverlayPointerUp(const Engine::PointerEventData& data) override {
        events.push_back(data.dragging ? "up dragged" : "up");
        released = data.position;
    }
    Engine::RectF area;
    std::vector<std::string> events;
    Vec2 released;
};

class PointerOverlayTest : public PointerTest {
protected:
    // The overlays are members of this fixture and the input knows them by reference, so they are
    // taken out while the runtime still exists. Both are removed whatever the test did, which
    // relies on removing an absent overlay being harmless.
    void TearDown() override {
        for (AreaOverlay* overlay : {&top, &whole}) input().RemoveOverlay(*overlay);
        PointerTest::TearDown();
    }
    Engine::PointerInput& input() { return Engine::PointerInput::Of(Runtime()); }

    AreaOverlay whole{{0, 0, 1080, 1920}};
    AreaOverlay top{{0, 0, 1080, 300}};
};

TEST_F(PointerOverlayTest, AnOverlayTakesThePressesInItsAreaBeforeTheUi) {
    input().AddOverlay(whole);
    pointer->Click(centre);
    Step();
    EXPECT_EQ(whole.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(whole.released, centre);
    EXPECT_EQ(clicks, 0) << "the button under the overlay never saw the press";
    EXPECT_FALSE(button->IsPressed());

    input().RemoveOverlay(whole);
    pointer->Click(centre);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(whole.events.size(), 2u);
}

TEST_F(PointerOverlayTest, PressesOutsideEveryOverlayReachTheUiAndTheLastAddedIsAskedFirst) {
    input().AddOverlay(whole);
    input().AddOverlay(top);
    // Inside both areas. The top overlay was added last and claims the press, so the whole-canvas
    // one is not even told.
    pointer->Click({540, 100});
    Step();
    EXPECT_EQ(top.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(whole.events.empty());

    // With this one gone, a click at the centre lies below the top area, which ends at y 300, and
    // falls through to the button.
    input().RemoveOverlay(whole);
    pointer->Click(centre);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(top.events.size(), 2u);
}

TEST_F(PointerOverlayTest, ATakenPressTellsTheOverlayItWasDraggedAndEndsUnseenWhenTheOverlayGoes) {
    input().AddOverlay(whole);
    pointer->Press(centre);
    pointer->MoveTo(centre + Vec2{0, 200});
    pointer->Release(centre + Vec2{0, 200});
    Step();
    EXPECT_EQ(whole.events, (std::vector<std::string>{"down", "up dragged"}));

    pointer->Press(centre);
    Step();
    EXPECT_EQ(input().PressedCount(), 1);
    // Ends the press at once, without a Step. The release that follows is over the button but must
    // not turn into a click there.
    input().RemoveOverlay(whole);
    EXPECT_EQ(input().PressedCount(), 0);
    pointer->Release(centre);
    Step();
    // The three are "down" and "up dragged" from the first press and "down" from the second.
    EXPECT_EQ(whole.events.size(), 3u) << "no release for a removed overlay";
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ASliderFollowsThePointerAndShowsItsValueInTheFill) {
    auto source = Engine::Template::FromText(R"({ "name": "Track", "components": [
        { "type": "UIRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "offsetMin": [100, -20], "offsetMax": [900, 20] },
        { "type": "Image", "color": "#333333" },
        { "type": "Slider", "fill": { "ref": "Fill" }, "value": 0.5 } ],
      "children": [ { "name": "Fill", "components": [ { "type": "UIRect" }, { "type": "Image" } ] } ] })",
                                             "Slider.json");
    Engine::SceneObject* track = Runtime().GetWorld().Instantiate(*source);
    auto* slider = track->GetComponent<Engine::Slider>();
    auto* fill = track->Find("Fill")->GetComponent<Engine::UIRect>();
    // The fill shows the value as its right anchor, and it is already right after loading, before
    // any frame has run.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.5f);
    std::vector<float> reported;
    // Added after loading, so the starting value is not among the reports.
    slider->ValueChanged.Add([&](float v) { reported.push_back(v); });

    // The track runs from x 100 to 900, 800 pixels: x 300 gives (300 - 100) / 800 = 0.25 and x 700
    // gives 0.75.
    pointer->Press({300, 960});
    Step();
    EXPECT_NEAR(slider->Value(), 0.25f, 0.01f);
    pointer->MoveTo({700, 960});
    pointer->Release({700, 960});
    Step();
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);
    EXPECT_NEAR(fill->AnchorMax().x, 0.75f, 0.01f);
    // One report for the press and one for the move; the release at the same point adds none.
    // Asserted, since the next line reads the list.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NEAR(reported[0], 0.25f, 0.01f);
}

}  // namespace
}  // namespace EngineTests
