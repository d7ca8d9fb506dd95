#include "support/UiTestFixture.h"

#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"

namespace EngineTests {
namespace {

// The clips hold a 64 x 32 picture, red on the left and blue on the right, whose display
// matrix turns it. Where the red half lands is what FFmpeg's own tool shows for them.
TEST_F(UiTest, APhoneClipsRotationTurnsThePictureInThePlayerAndTheHeadlessPicture) {
    struct Case {
        const char* clip;
        int rotation;                  // clockwise, for display
        int redX, redY, blueX, blueY;  // design pixels where each half must show
    };
    const Case cases[] = {
        {"rotated_90", 270, 540, 1700, 540, 200},  // red turned to the bottom
        {"rotated_180", 180, 900, 960, 180, 960},  // red on the right
        {"rotated_270", 90, 540, 200, 540, 1700},  // red on top
    };
    Runtime().Attach(std::make_unique<Engine::VideoSettings>()).waitForDecoder = true;
    for (const Case& c : cases) {
        auto clip = Engine::VideoClip::FromFile(std::string(VL_TEST_DATA_DIR) + "/" + c.clip + ".mp4");
        EXPECT_EQ(clip->Info().rotation, c.rotation) << c.clip;
        Engine::SceneObject* object = MakeRect(c.clip, nullptr);
        auto* player = object->AddComponent<Engine::VideoPlayer>();
        player->SetClip(clip);
        auto* surface = object->AddComponent<Engine::VideoSurface>();
        surface->SetSource(player);
        player->Play();
        Step();
        ASSERT_NE(player->ShownFrame(), nullptr) << c.clip;
        EXPECT_EQ(player->ShownFrame()->Rotation(), c.rotation) << c.clip;

        const SDL_Color red = PixelAt(c.redX, c.redY), blue = PixelAt(c.blueX, c.blueY);
        EXPECT_GT(red.r, 200) << c.clip;
        EXPECT_LT(red.b, 60) << c.clip;
        EXPECT_GT(blue.b, 200) << c.clip;
        EXPECT_LT(blue.r, 60) << c.clip;
        // A quarter turn is laid out upright: bars left and right, none above or below.
        if (c.rotation % 180 != 0) {
            EXPECT_EQ(PixelAt(20, 960).r + PixelAt(20, 960).b, 0) << c.clip;
            EXPECT_GT(PixelAt(540, 10).r + PixelAt(540, 10).b, 200) << c.clip;
        }
        surface->SetSource(nullptr);
        object->Destroy();
        Step();
    }
}

}  // namespace
}  // namespace EngineTests
