/*
 * Renders UI components off screen and checks the pixels of the captured picture. The tests build
 * a small scene from objects or template text, capture it, and look at single points or count
 * bright pixels in a rectangle. The canvas is 1080 x 1920, so 540, 960 is its middle. Beside the
 * pixels they check the painter's text cache, the log, the written screenshot files and the
 * indicator's dot brightness.
 */
#include "support/UiTestFixture.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ActivityIndicator.h"
#include "engine/ui/Label.h"
#include "engine/templates/Template.h"
#include "engine/ui/VideoSurface.h"

#include <SDL_image.h>

namespace EngineTests {
namespace {

// Reads the first byte of each 4-byte pixel, so it suits white on black. The area is cut to whole
// pixels with its right and bottom edges left out, and it must lie inside the picture because
// nothing is clipped.
int CountBrightPixels(SDL_Surface* picture, Engine::RectF area) {
    int bright = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x)
            if (static_cast<const Uint8*>(picture->pixels)[y * picture->pitch + x * 4] > 200) ++bright;
    return bright;
}

TEST(FontLibrary, FindsTheDefaultFamilyThroughFontconfig) {
    EXPECT_FALSE(Engine::FontLibrary::FindFile(Engine::FontLibrary::DefaultFamily, false).empty());
    EXPECT_FALSE(Engine::FontLibrary::FindFile(Engine::FontLibrary::DefaultFamily, true).empty());
    // An unknown family gives an empty path and no exception; the caller chooses the fallback.
    EXPECT_TRUE(Engine::FontLibrary::FindFile("No Such Family 123", false).empty());
}

TEST_F(UiTest, ALabelDrawsItsTextInsideItsRectangleAndRendersItOnce) {
    // A black backdrop, so bright pixels can come from nothing but the text.
    MakeImage("Back", nullptr, Engine::Color::Black());
    Engine::SceneObject* object = MakeRect("Title", nullptr, {0, 0.5f}, {1, 0.5f});
    // Both anchors sit at half height, so the offsets alone give the height: a band of 100 pixels
    // across the full width, from 910 to 1010.
    object->GetComponent<Engine::UIRect>()->SetOffsets({0, -50}, {0, 50});
    auto* label = object->AddComponent<Engine::Label>();
    label->SetText("LOADING");
    label->SetFontSize(64);
    label->SetBold(true);

    auto picture = renderer->Capture();
    const Engine::RectF box = object->GetComponent<Engine::UIRect>()->ScreenRect();
    EXPECT_GT(CountBrightPixels(picture.get(), box), 500);
    // Everything above the band must stay dark, so no ink spills over its top edge.
    EXPECT_EQ(CountBrightPixels(picture.get(), {0, 0, 1080, box.y}), 0);
    // Centred: the text's ink leaves both sides of the row empty.
    EXPECT_EQ(CountBrightPixels(picture.get(), {0, box.y, 200, box.h}), 0);
    EXPECT_EQ(CountBrightPixels(picture.get(), {880, box.y, 200, box.h}), 0);

    auto& painter = renderer->GetPainter();
    // Taken after the first capture, so it already includes rendering "LOADING" and the next
    // captures are measured against it.
    const long long renders = painter.TextRenders();
    renderer->Capture();
    EXPECT_EQ(painter.TextRenders(), renders);  // unchanged text comes from the cache
    label->SetText("READY");
    renderer->Capture();
    EXPECT_EQ(painter.TextRenders(), renders + 1);
}

TEST_F(UiTest, AnUnknownFontFamilyFallsBackWithAWarning) {
    auto source = Engine::Template::FromText(
        R"({ "components": [ { "type": "UIRect" }, { "type": "Label", "text": "hello", "font": "No Such Family 123" } ] })",
        "Fallback.json");
    // The label must still be built: an unknown font costs a warning at drawing time, not an error
    // here.
    Runtime().GetWorld().Instantiate(*source);
    renderer->Capture();
    EXPECT_EQ(Log().CountContaining("font 'No Such Family 123' not found"), 1);
}

TEST_F(UiTest, ASpriteIsLoadedFromPngAndTinted) {
    // A 4 x 4 white PNG in the resource folder.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    // The sprite is looked up under the resource folder as "UI/White", without the extension.
    std::filesystem::create_directories(folder / "UI");
    ASSERT_EQ(IMG_SavePNG(white, (folder / "UI" / "White.png").string().c_str()), 0);
    SDL_FreeSurface(white);

    auto source = Engine::Template::FromText(
        R"({ "components": [ { "type": "UIRect" }, { "type": "Image", "sprite": { "resource": "UI/White" }, "color": "#00FF00" } ] })",
        "SpriteImage.json");
    Runtime().GetWorld().Instantiate(*source);
    // The tint multiplies the sprite's colour, so white times #00FF00 leaves red at 0 and green at
    // 255.
    const SDL_Color pixel = PixelAt(540, 960);
    EXPECT_EQ(pixel.r, 0);
    EXPECT_EQ(pixel.g, 255);
}

// A grey frame of one luma value, in planes of its own.
std::shared_ptr<const Engine::VideoFrame> SolidFrame(int width, int height, std::uint8_t luma) {
    auto planes = std::make_shared<std::vector<std::uint8_t>>();
    // Chroma planes have half the size, rounded up so that odd sizes keep their last column and
    // row. 160 x 90 gives 80 x 45.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    planes->assign(static_cast<size_t>(width) * height, luma);
    // Both chroma planes follow the luma in one buffer: 14400 + 2 * 3600 = 21600 bytes for 160 x
    // 90. The value 128 is neutral chroma, which makes the picture grey.
    planes->resize(planes->size() + 2 * static_cast<size_t>(cw) * ch, 128);
    // Taken after the resize, which may move the buffer and would leave an earlier pointer
    // dangling.
    const std::uint8_t* base = planes->data();
    std::array<Engine::VideoPlane, 3> p{Engine::VideoPlane{base, width, width, height},
                                        Engine::VideoPlane{base + width * height, cw, cw, ch},
                                        Engine::VideoPlane{base + width * height + cw * ch, cw, cw, ch}};
    // The planes are bare pointers into the vector, so the vector is handed over too, to keep the
    // memory alive as long as the frame.
    return std::make_shared<Engine::VideoFrame>(width, height, p, Engine::VideoColorMatrix::Bt601, false, 0, 0.0,
                                                planes);
}

TEST_F(UiTest, AVideoSurfaceShowsTheNewestFrameFittedWithBars) {
    // A bright 160 x 90 frame in a full-screen portrait surface: bars above and below.
    auto frame = SolidFrame(160, 90, 235);
    auto* surface = MakeRect("Video", nullptr)->AddComponent<Engine::VideoSurface>();
    surface->SetFrame(frame);
    // The frame is 1080 x 607.5 in the middle of the canvas.
    EXPECT_GT(PixelAt(540, 960).r, 240);
    // The picture covers y from 656.25 to 1263.75, since (1920 - 607.5) / 2 = 656.25. Rows 300 and
    // 1700 therefore lie in the bars.
    EXPECT_EQ(PixelAt(540, 300).r, 0);
    EXPECT_EQ(PixelAt(540, 1700).r, 0);

    // Luma 16 is black in BT.601 video range, as 235 is white, so the middle turns dark if the new
    // frame replaced the old one.
    auto dark = SolidFrame(160, 90, 16);
    surface->SetFrame(dark);
    EXPECT_LT(PixelAt(540, 960).r, 10);
}

TEST_F(UiTest, ScreenshotsAreWrittenAsPngOnTheirSchedule) {
    MakeImage("Back", nullptr, Engine::Color::FromHex(0x204080ff));
    renderer->ScheduleScreenshots(folder / "shots", 0.5);
    // Shots fall due at 0.5 and 1.0 s; the extra 0.05 s keeps the second clear of rounding, and
    // the third would come at 1.5 s.
    Advance(1.05);
    EXPECT_EQ(renderer->ScreenshotsTaken(), 2);
    SDL_Surface* shot = IMG_Load((folder / "shots" / "screenshot_0002.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1080);
    EXPECT_EQ(shot->h, 1920);
    SDL_FreeSurface(shot);
    EXPECT_FALSE(std::filesystem::exists(folder / "shots" / "screenshot_0003.png"));

    renderer->SaveScreenshot(folder / "one.png");
    EXPECT_TRUE(std::filesystem::exists(folder / "one.png"));
    // A single screenshot does not create missing folders; the failed write is reported as an
    // exception.
    EXPECT_THROW(renderer->SaveScreenshot(folder / "no-such-folder" / "x.png"), Engine::Error);
}

TEST_F(UiTest, TheActivityIndicatorsHeadGoesRound) {
    auto* indicator = MakeRect("Spinner", nullptr)->AddComponent<Engine::ActivityIndicator>();
    // 12 dots, 1.2 s a turn: the head is dot 0 at first and dot 3 after 0.3 s.
    EXPECT_FLOAT_EQ(indicator->DotAlpha(0, 0.0), 1.0f);
    EXPECT_LT(indicator->DotAlpha(11, 0.0), 1.0f);
    // A dot lasts 1.2 / 12 = 0.1 s, so 0.31 s falls well inside dot 3's turn, where 0.3 would sit
    // on the boundary.
    EXPECT_FLOAT_EQ(indicator->DotAlpha(3, 0.31), 1.0f);
    // The tail fades with age: dot 2 was the head just before, dot 0 three turns ago.
    EXPECT_LT(indicator->DotAlpha(0, 0.31), indicator->DotAlpha(2, 0.31));
}

}  // namespace
}  // namespace EngineTests
