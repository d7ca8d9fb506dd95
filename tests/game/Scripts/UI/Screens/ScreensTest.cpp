/*
 * Exercises the loading and lost-connection screens inside the game's own UI root. The fixture
 * runs the base set-up and then the UI installer, after which the tests fetch the screens through
 * UISystem::Get. Clicks come from a scripted pointer aimed at the button's laid-out position, and
 * a Step has to follow before their effect is checked. The last test looks at the pixels of a
 * captured picture instead.
 */
#include "support/UiGameFixture.h"

#include "engine/platform/Display.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UIRect.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/UISystemInstaller.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

#include <string>
#include <vector>

namespace GameTests {
namespace {

using Scripts::UI::Screens::LoadingScreen;
using Scripts::UI::Screens::LostConnectionScreen;
using Scripts::UI::System::UISystem;

// The game's own UI root, installed as the bootstrap state installs it.
class GameUiTest : public TestSupport::UiGameTest {
protected:
    void SetUp() override {
        TestSupport::UiGameTest::SetUp();
        Scripts::Infrastructure::Initialization::Installers::UISystemInstaller(infrastructure).InstallBindings();
    }
    Engine::UIRect& RetryButton() {
        // The path must match the node names in the packed UI, so renaming a node there means
        // changing it here.
        return *UISystem::Get<LostConnectionScreen>()
                    ->Object()
                    .Find("Content/Card/RetryButton")
                    ->GetComponent<Engine::UIRect>();
    }
};

TEST_F(GameUiTest, ThePackedUiRootHoldsTheLoadingAndLostConnectionScreensClosed) {
    auto* loading = UISystem::Get<LoadingScreen>();
    auto* lost = UISystem::Get<LostConnectionScreen>();
    EXPECT_FALSE(loading->Object().ActiveSelf());
    EXPECT_FALSE(lost->Object().ActiveSelf());
    EXPECT_TRUE(
        Scripts::Infrastructure::Services::DiContainer::IsRegistered<Scripts::UI::System::ICloseableUIService>());
}

TEST_F(GameUiTest, PressingTheRetryButtonOnScreenRunsTheRetryAction) {
    UISystem::Get<LoadingScreen>()->Open();
    auto* lost = UISystem::Get<LostConnectionScreen>();
    int retries = 0;
    lost->Open([&] { ++retries; });
    Step();
    // The button as laid out on the canvas: in the lower part of the card, centred.
    const Engine::Vec2 centre = Engine::ScriptedPointer::CenterOf(RetryButton());
    // The canvas is 1080 x 1920 with y growing downwards, so 540 is its middle column and a y
    // above 960 lies in the lower half.
    EXPECT_NEAR(centre.x, 540, 1);
    EXPECT_GT(centre.y, 960);
    EXPECT_EQ(Engine::PointerInput::Of(Runtime()).HitTest(centre)->Name(), "RetryButton");

    pointer->Press(centre);
    Step();
    // The press alone must not run the action; the release over the button does.
    EXPECT_EQ(retries, 0);
    pointer->Release(centre);
    Step();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(lost->Object().ActiveSelf());
    EXPECT_TRUE(UISystem::Get<LoadingScreen>()->Object().ActiveSelf());  // stays behind
}

TEST_F(GameUiTest, TheLostConnectionScreenCoversAnOpenLoadingScreen) {
    auto* loading = UISystem::Get<LoadingScreen>();
    auto* lost = UISystem::Get<LostConnectionScreen>();
    // One opening and closing beforehand makes the later opening a repeated one, which must still
    // put the screen in front of the loading screen.
    lost->Open([] {});
    lost->Close();
    loading->Open();
    lost->Open([] {});
    EXPECT_GT(lost->Object().SiblingIndex(), loading->Object().SiblingIndex());
}

TEST_F(GameUiTest, TheRetryClosesTheScreenFirstSoTheActionCanReopenIt) {
    auto* lost = UISystem::Get<LostConnectionScreen>();
    std::vector<std::string> runs;
    std::function<void()> failAgain = [&] {
        // Records whether the screen was still active when the action ran, before the action
        // itself reopens it.
        runs.push_back(lost->Object().ActiveSelf() ? "open" : "closed");
        lost->Open([&] { runs.push_back("second"); });
    };
    lost->Open(failAgain);
    Step();
    pointer->Click(Engine::ScriptedPointer::CenterOf(RetryButton()));
    Step();
    // Closing after the action instead would record "open" and also shut the screen that the
    // action had just reopened.
    EXPECT_EQ(runs, (std::vector<std::string>{"closed"}));
    EXPECT_TRUE(lost->Object().ActiveSelf());
    pointer->Click(Engine::ScriptedPointer::CenterOf(RetryButton()));
    Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"closed", "second"}));
}

TEST_F(GameUiTest, AfterCloseAllOnlyTheNewestRetryActionRuns) {
    auto* lost = UISystem::Get<LostConnectionScreen>();
    int first = 0, second = 0;
    lost->Open([&] { ++first; });
    UISystem::Get<LostConnectionScreen>();
    // CloseAll takes the screen down without a retry, so the first action must neither run now nor
    // survive beside the second.
    Scripts::Infrastructure::Services::DiContainer::Get<Scripts::UI::System::ICloseableUIService>()->CloseAll();
    lost->Open([&] { ++second; });
    Step();
    pointer->Click(Engine::ScriptedPointer::CenterOf(RetryButton()));
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GameUiTest, ThePackedScreensDrawLegibly) {
    UISystem::Get<LostConnectionScreen>()->Open([] {});
    auto& renderer = *Engine::Renderer::Find(Runtime());
    auto picture = renderer.Capture();
    auto pixel = [&](Engine::Vec2 p) {
        // Rows are pitch bytes apart and a pixel takes four bytes, red first: x = 540 starts 2160
        // bytes into its row. The casts drop fractions of a pixel.
        const auto* px = static_cast<const Uint8*>(picture->pixels) + static_cast<int>(p.y) * picture->pitch +
                         static_cast<int>(p.x) * 4;
        return SDL_Color{px[0], px[1], px[2], px[3]};
    };
    // The retry button is blue at its edge, the card around it white.
    const Engine::RectF button = RetryButton().ScreenRect();
    const SDL_Color edge = pixel({button.x + 120, button.y + button.h / 2});
    EXPECT_GT(edge.b, 200);
    EXPECT_LT(edge.r, 80);
    // Thirty pixels above the button's top edge, which is on the card.
    const SDL_Color card = pixel({540, button.y - 30});
    EXPECT_GT(card.r, 240);
}

}  // namespace
}  // namespace GameTests
