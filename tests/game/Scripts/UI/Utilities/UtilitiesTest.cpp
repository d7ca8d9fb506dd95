/*
 * Tests two small UI components by putting them on bare objects and driving the display or the
 * clock. The safe area tests read the anchors that the component writes to the UIRect beside it.
 * The frame rate test collects the texts that appear on a label over some five seconds of
 * simulated frames, then checks both the numbers and their spacing.
 */
#include "support/UiGameFixture.h"

#include "engine/platform/Display.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/Scripts/UI/Utilities/FpsController.h"
#include "game/Scripts/UI/Utilities/SafeArea.h"

#include <string>
#include <vector>

namespace GameTests {
namespace {

using TestSupport::UiGameTest;

TEST_F(UiGameTest, TheSafeAreaAnchorsFollowTheDisplayAndItsRotation) {
    Engine::Display& display = Engine::Display::Of(Runtime());
    display.OverrideSize(Engine::Display::Size{1080, 2400});
    // The bottom anchor is 80 / 2400 = 0.0333333 and the top one is (80 + 2240) / 2400 =
    // 0.9666667. The area is as wide as the display, so x runs from 0 to 1.
    display.OverrideSafeArea(Engine::RectF{0, 80, 1080, 2240});
    Engine::SceneObject* panel = Runtime().GetWorld().CreateObject("Panel");
    auto* rect = panel->AddComponent<Engine::UIRect>();
    panel->AddComponent<Scripts::UI::Utilities::SafeArea>();
    // No frame has run yet: the anchors must already be right once the component has been added.
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.0f);
    EXPECT_NEAR(rect->AnchorMin().y, 0.0333333f, 1e-6);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 1.0f);
    EXPECT_NEAR(rect->AnchorMax().y, 0.9666667f, 1e-6);

    // Turned to landscape: the notch is now on the left.
    display.OverrideSize(Engine::Display::Size{2400, 1080});
    display.OverrideSafeArea(Engine::RectF{80, 0, 2240, 1080});
    // A later change of the display is picked up while a frame runs, so the new anchors can't be
    // read before this step.
    Step();
    EXPECT_NEAR(rect->AnchorMin().x, 0.0333333f, 1e-6);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.0f);
    EXPECT_NEAR(rect->AnchorMax().x, 0.9666667f, 1e-6);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1.0f);
}

TEST_F(UiGameTest, ADesktopSafeAreaIsTheWholeCanvas) {
    Engine::SceneObject* panel = Runtime().GetWorld().CreateObject("Panel");
    auto* rect = panel->AddComponent<Engine::UIRect>();
    // Anchors unlike the expected 0 and 1, so the result shows that the component wrote them.
    rect->SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
    panel->AddComponent<Scripts::UI::Utilities::SafeArea>();
    Step();
    EXPECT_EQ(rect->AnchorMin(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (Engine::Vec2{1, 1}));
}

TEST_F(UiGameTest, TheFpsLabelShowsAboutSixtyOnceASecondFromTheFirstSecond) {
    Engine::SceneObject* object = Runtime().GetWorld().CreateObject("Fps");
    object->AddComponent<Engine::UIRect>();
    auto* label = object->AddComponent<Engine::Label>();
    object->AddComponent<Scripts::UI::Utilities::FpsController>();
    Runtime().GetClock().SetTimeScale(0);  // counted on unscaled time

    std::vector<std::pair<int, std::string>> reports;  // frame, text
    // 305 frames at 60 a second. With at most 62 frames between reports, the fourth comes by frame
    // 248, which leaves room for the minimum of four asked for below.
    for (int frame = 1; frame <= 5 * 60 + 5; ++frame) {
        Step();
        if (!label->Text().empty()) {
            reports.emplace_back(frame, label->Text());
            label->SetText("");  // so that the next report shows even with the same number
        }
    }
    ASSERT_GE(reports.size(), 4u);
    EXPECT_GE(reports[0].first, 60);  // not before the first second has passed
    EXPECT_LE(reports[0].first, 62);
    for (const auto& [frame, text] : reports) {
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // starts-with test. The prefix is five characters long, which is why the number is read
        // from index 5.
        ASSERT_EQ(text.rfind("fps: ", 0), 0u) << text;
        const int fps = std::stoi(text.substr(5));
        EXPECT_GE(fps, 59) << "at frame " << frame;
        EXPECT_LE(fps, 61) << "at frame " << frame;
    }
    // A gap of 60 to 62 frames passes, as a report may come a frame or so after the full second.
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_NEAR(reports[i].first - reports[i - 1].first, 61, 1);
}

}  // namespace
}  // namespace GameTests
