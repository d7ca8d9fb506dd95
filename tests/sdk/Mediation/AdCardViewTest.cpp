/*
 * Checks how the mediation SDK's ads are drawn and how they take presses, by reading back rendered
 * pixels and sending scripted pointer input. A pure green, clickable scene lies under the ads:
 * green pixels mean the scene is visible, and the scene's click count shows whether a press got
 * through. SDK callbacks append to a shared call list, which gives the order of events. Most tests
 * run headless on the fixture; the last builds its own windowed engine, because closing behaviour
 * differs when a player can press the button.
 */
#include "support/WindowedOnly.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"
#include "sdk/Mediation/AdCardView.h"
#include "sdk/Mediation/MediationSdk.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Sdk::Mediation {
namespace {

using Engine::Vec2;
using Calls = std::vector<std::string>;

constexpr const char* Inter = "inter-unit-0001";
constexpr const char* Banner = "banner-unit-0001";

// A headless engine with the renderer and the UI: a full-screen green scene button under
// the stand-in's ads, pressed through the real SDL event path.
class AdCardViewTest : public TestSupport::EngineFixture {
protected:
    // The renderer and UI start before the SDK is initialised, since the SDK has a view to draw
    // with when a renderer is running. Test settings also go in first. A fill chance of 1 makes
    // loads succeed, so the tests do not depend on luck.
    void SetUp() override {
        EngineFixture::SetUp();
        renderer = &Engine::Renderer::Start(Runtime(), {.headless = true});
        Engine::UIModule::Start(Runtime());
        pointer = std::make_unique<Engine::ScriptedPointer>(Runtime());

        Engine::SceneObject* scene = World().CreateObject("Scene");
        scene->AddComponent<Engine::UIRect>()->SetAnchors({0, 0}, {1, 1});
        scene->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromHex(0x00FF00FF));
        scene->AddComponent<Engine::Button>()->Clicked.Add([this] { ++sceneClicks; });

        TestSettings settings;
        settings.fillChance = 1;
        settings.interstitialDisplayTime = 5;
        settings.closableAfter = 3;
        Sdk().SetTestSettings(settings);
        Sdk().Interstitial.Clicked.Add([this](const std::string& id, const AdInfo&) { calls.push_back("clicked"); });
        Sdk().Interstitial.Hidden.Add([this](const std::string& id, const AdInfo&) { calls.push_back("hidden"); });
        Sdk().Banner.Clicked.Add([this](const std::string& id, const AdInfo&) { calls.push_back("banner clicked"); });
        Sdk().SetSdkKey("key-1234");
        Sdk().Initialize();
        Advance(0.2);
        ASSERT_NE(Sdk().View(), nullptr) << "a running renderer gets the ads drawn";
    }
    // The pointer was built on the runtime, so it is released before the base class tears the
    // engine down.
    void TearDown() override {
        pointer.reset();
        EngineFixture::TearDown();
    }

    MediationSdk& Sdk() { return MediationSdk::Current(); }
    AdCardView& View() { return *Sdk().View(); }

    // Loads and shows an interstitial, then clears the call list so that a test sees just what
    // follows. A failed ASSERT here returns from this helper alone; the calling test goes on.
    void ShowInterstitial() {
        Sdk().LoadInterstitial(Inter);
        Advance(0.5);
        ASSERT_TRUE(Sdk().IsInterstitialReady(Inter));
        Sdk().ShowInterstitial(Inter, "ad_interstitial_test");
        Step();
        ASSERT_TRUE(Sdk().Card());
        calls.clear();
    }

    // Pixels of the picture inside `area` that show the green scene.
    int ScenePixels(Engine::RectF area) {
        // Counts exact matches of pure green, so a pixel blended with an ad does not count. The
        // right and bottom edges are excluded, which makes a fully visible area give exactly w *
        // h.
        auto picture = renderer->Capture();
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x) {
                // Rows are stepped by pitch, not width * 4, because a surface may pad its rows.
                const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
                count += p[0] == 0 && p[1] == 255 && p[2] == 0;
            }
        return count;
    }
    // Fractions are cut off, and the point must lie inside the captured picture, as no bounds are
    // checked.
    SDL_Color PixelAt(Vec2 point) {
        auto picture = renderer->Capture();
        const auto* p = static_cast<const Uint8*>(picture->pixels) + static_cast<int>(point.y) * picture->pitch +
                        static_cast<int>(point.x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    Engine::Renderer* renderer = nullptr;
    std::unique_ptr<Engine::ScriptedPointer> pointer;
    int sceneClicks = 0;
    Calls calls;
};

TEST_F(AdCardViewTest, TheCardCoversTheSceneWhileShownAndIsGoneAfter) {
    const Engine::RectF card = View().CardRect();
    EXPECT_EQ(card, (Engine::RectF{0, 0, 1080, 1920}));
    const int whole = static_cast<int>(card.w * card.h);
    // The baseline comes first: without it, a count of 0 under the card could simply mean that the
    // scene was never drawn.
    ASSERT_EQ(ScenePixels(card), whole);

    ShowInterstitial();
    EXPECT_EQ(ScenePixels(card), 0) << "the card is drawn above the scene's UI";
    Advance(5);
    EXPECT_EQ(calls, Calls{"hidden"});
    EXPECT_EQ(ScenePixels(card), whole);
}

TEST_F(AdCardViewTest, TheCloseButtonIsDeadUntilTheCardIsClosableThenClosesIt) {
    ShowInterstitial();
    const Engine::RectF close = View().CloseButtonRect();
    EXPECT_TRUE(View().CardRect().Contains(close.Center()));
    // Sampled a third of the button's height below its centre. The same point is read again once
    // the button is live, so the two colours can be compared.
    const SDL_Color dimmed = PixelAt(close.Center() + Vec2{0, close.h / 3});

    Advance(1);
    pointer->Click(close.Center());
    Step(2);
    EXPECT_TRUE(Sdk().Card()) << "not closable yet";
    EXPECT_TRUE(calls.empty()) << "a press on the dimmed button is no click either";

    // One second, two frames and these two seconds add up to just over the 3 s closableAfter, and
    // stay well short of the 5 s at which the card would close by itself.
    Advance(2);
    ASSERT_TRUE(Sdk().Card()->closable);
    const SDL_Color live = PixelAt(close.Center() + Vec2{0, close.h / 3});
    EXPECT_GT(live.r, dimmed.r) << "the live button is drawn brighter";
    pointer->Click(close.Center());
    Step();
    EXPECT_EQ(calls, Calls{"hidden"});
    EXPECT_FALSE(Sdk().Card());
    EXPECT_EQ(sceneClicks, 0) << "no press reached the scene under the card";
}

TEST_F(AdCardViewTest, APressElsewhereOnTheCardIsAClickAndADragIsNot) {
    ShowInterstitial();
    const Vec2 middle = View().CardRect().Center();
    ASSERT_FALSE(View().CloseButtonRect().Contains(middle));
    pointer->Click(middle);
    Step(2);
    EXPECT_EQ(calls, Calls{"clicked"});
    EXPECT_TRUE(Sdk().Card()) << "a click-through leaves the card up";

    pointer->Press(middle);
    // The release point, 300 below the middle at y 1260, is still on the 1920-high card. The press
    // is refused because it moved, not because it left the card.
    pointer->MoveTo(middle + Vec2{0, 300});
    pointer->Release(middle + Vec2{0, 300});
    Step(2);
    EXPECT_EQ(calls, Calls{"clicked"});
    EXPECT_EQ(sceneClicks, 0);
}

TEST_F(AdCardViewTest, WithoutAWindowACardThatWaitsForItsButtonStillClosesAfterItsDisplayTime) {
    // Settings are read, changed and written back, so the fixture's other values such as the 5 s
    // display time stay in force.
    TestSettings settings = Sdk().GetTestSettings();
    settings.autoClose = false;
    Sdk().SetTestSettings(settings);
    ShowInterstitial();
    // 4.9 s is just short of the 5 s display time and the further 0.2 s goes past it. Without a
    // window nobody could press the button, so autoClose = false must not keep the card up for
    // good.
    Advance(4.9);
    EXPECT_TRUE(Sdk().Card());
    Advance(0.2);
    EXPECT_EQ(calls, Calls{"hidden"});
}

TEST_F(AdCardViewTest, ABannerIsAStripAtTheBottomCentreInItsBackgroundColourWhileShown) {
    Sdk().CreateBanner(Banner, BannerPosition::BottomCenter);
    Sdk().SetBannerBackgroundColor(Banner, {1, 0, 0, 1});
    Sdk().ShowBanner(Banner);
    Advance(0.6);  // loaded

    const Engine::RectF strip = View().BannerRect(BannerPosition::BottomCenter);
    EXPECT_EQ(strip.y + strip.h, 1920) << "at the bottom";
    EXPECT_FLOAT_EQ(strip.Center().x, 540) << "centred";
    EXPECT_EQ(ScenePixels(strip), 0);
    // Four pixels in from the corner, where the background colour shows rather than the creative.
    const SDL_Color edge = PixelAt({strip.x + 4, strip.y + 4});
    EXPECT_EQ(edge.r, 255);
    EXPECT_EQ(edge.g, 0);
    // The ten full-width rows directly above the strip must all be green, 10 * 1080 = 10800
    // pixels.
    EXPECT_EQ(ScenePixels({0, strip.y - 10, 1080, 10}), 10 * 1080) << "nothing above the strip";

    pointer->Click(strip.Center());
    Step(2);
    EXPECT_EQ(calls, Calls{"banner clicked"});
    pointer->Click({540, 800});
    Step();
    // A count of 1 also proves that the earlier press on the banner did not fall through to the
    // scene.
    EXPECT_EQ(sceneClicks, 1) << "presses beside the banner reach the scene";

    Sdk().SetBannerBackgroundColor(Banner, {0, 0, 0, 0});
    EXPECT_GT(ScenePixels(strip), 0) << "a transparent background shows the scene around the creative";
    Sdk().HideBanner(Banner);
    EXPECT_EQ(ScenePixels(strip), static_cast<int>(strip.w * strip.h));
    pointer->Click(strip.Center());
    Step(2);
    EXPECT_EQ(sceneClicks, 2) << "a hidden banner takes no presses";
}

TEST_F(AdCardViewTest, ABannerThatHasNotLoadedIsNotDrawn) {
    Sdk().CreateBanner(Banner, BannerPosition::BottomCenter);
    Sdk().ShowBanner(Banner);
    // A single frame is too short for the load to finish, so the strip's area must still be
    // entirely scene.
    Step();
    const Engine::RectF strip = View().BannerRect(BannerPosition::BottomCenter);
    EXPECT_EQ(ScenePixels(strip), static_cast<int>(strip.w * strip.h));
}

// Runs where a display exists (tools/test.sh gives it a virtual one).
TEST(AdCardViewWindowed, AWindowedCardWaitsForItsCloseButtonUnlessTheSettingsSayAutoClose) {
    // Skips the test before any engine is built when there is no display. A second check follows
    // once the renderer has started, as opening the window can fail too.
    VL_REQUIRE_DISPLAY_OR_SKIP();
    Engine::LogCapture log;
    Engine::Runtime runtime(std::filesystem::temp_directory_path());
    Engine::Renderer& renderer = Engine::Renderer::Start(runtime, {});
    VL_REQUIRE_WINDOW_OR_SKIP(renderer);
    Engine::UIModule::Start(runtime);
    // Locals are destroyed in reverse order, so the pointer and this driver go before the runtime
    // they were built on.
    Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);
    Engine::ScriptedPointer pointer(runtime);
    MediationSdk& sdk = MediationSdk::Current();
    // Short times: every windowed frame is drawn and presented.
    TestSettings settings;
    settings.autoClose = false;
    // Both latencies are 0.05 s, so the 0.1 s advances below are enough to initialise and to load.
    settings.initializeLatency = settings.loadLatency = 0.05f;
    settings.interstitialDisplayTime = 1;
    settings.closableAfter = 0.5f;
    sdk.SetTestSettings(settings);
    sdk.SetSdkKey("key-1234");
    sdk.Initialize();
    driver.Advance(0.1);
    sdk.LoadInterstitial(Inter);
    driver.Advance(0.1);
    sdk.ShowInterstitial(Inter, "p");
    driver.Step();
    ASSERT_TRUE(sdk.Card());
    EXPECT_FALSE(sdk.Card()->closesBySelf);

    // Runs 2 s against a display time of 1 s; a card that closed by itself would be gone by now.
    driver.Advance(settings.interstitialDisplayTime + 1);
    ASSERT_TRUE(sdk.Card()) << "waits for its button";
    pointer.Click(sdk.View()->CloseButtonRect().Center());
    driver.Step();
    EXPECT_FALSE(sdk.Card());

    // The same engine with autoClose on: 1.1 s is past the 1 s display time, and the card must go
    // without a press.
    settings.autoClose = true;
    sdk.SetTestSettings(settings);
    sdk.LoadInterstitial(Inter);
    driver.Advance(0.1);
    sdk.ShowInterstitial(Inter, "p");
    driver.Advance(settings.interstitialDisplayTime + 0.1);
    EXPECT_FALSE(sdk.Card());
}

}  // namespace
}  // namespace Sdk::Mediation
