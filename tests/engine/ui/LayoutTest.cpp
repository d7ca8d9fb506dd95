/*
 * Checks where UI rectangles land on screen and which object shows or is hit at a given pixel.
 * Most tests build a small tree on a 1080 x 1920 canvas with the fixture's helpers, then compare
 * ScreenRect with hand-worked numbers or read a pixel of the headless picture. Anchors and offsets
 * count y upwards from the lower-left corner, while screen rectangles, pixels and hit points count
 * y downwards from the top, so expected values flip y. The template tests go through JSON instead
 * of the helpers, and the Letterbox test needs no engine at all.
 */
#include "support/UiTestFixture.h"

#include "engine/render/Letterbox.h"
#include "engine/templates/Template.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UITree.h"

namespace EngineTests {
namespace {

using Engine::RectF;
using Engine::Vec2;

// Compares each field within 0.01 px, so rounding in the anchor, scale and letterbox arithmetic
// does not fail a test.
void ExpectRect(const RectF& actual, const RectF& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.w, expected.w, 0.01f);
    EXPECT_NEAR(actual.h, expected.h, 0.01f);
}

struct PlaceCase {
    const char* name;
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    RectF screen;  // y down
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class UIRectPlacement : public UiTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(UIRectPlacement, LaysOutInsideAParentPanel) {
    // A 600 x 400 panel whose lower-left corner is 100 px right of and 200 px above the
    // canvas's lower-left corner: on screen (y down) it spans y 1320..1720.
    Engine::SceneObject* panel = MakeRect("Panel", nullptr, {0, 0}, {0, 0});
    // With both anchors at the parent's lower-left corner the offsets are plain corner positions:
    // the width is 700 - 100 = 600, and the top edge lies at 1920 - 600 = 1320 on screen.
    panel->GetComponent<Engine::UIRect>()->SetOffsets({100, 200}, {700, 600});
    Engine::SceneObject* child = MakeRect("Child", panel);
    const PlaceCase& c = GetParam();
    auto* rect = child->GetComponent<Engine::UIRect>();
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetOffsets(c.offsetMin, c.offsetMax);
    ExpectRect(rect->ScreenRect(), c.screen);
}

// Each offset is added to its own anchor point, so a negative offsetMax pulls the upper-right
// corner inwards. For Inset the left edge is 100 + 10 = 110, the top is 1320 + 40 = 1360, and the
// size is 600 - 10 - 30 = 560 by 400 - 20 - 40 = 340. CentredBox has both anchors at the panel's
// middle, (400, 1520) on screen, so its offsets alone give the 100 x 50 size.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRectPlacement,
    ::testing::Values(PlaceCase{"Stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {100, 1320, 600, 400}},
                      PlaceCase{"Inset", {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {110, 1360, 560, 340}},
                      PlaceCase{"TopHalf", {0, 0.5f}, {1, 1}, {0, 0}, {0, 0}, {100, 1320, 600, 200}},
                      PlaceCase{"CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {350, 1495, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ScaleShrinksAnObjectAndItsChildrenAroundItsPivot) {
    Engine::SceneObject* box = MakeRect("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f});
    box->GetComponent<Engine::UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    Engine::SceneObject* inner = MakeRect("Inner", box, {0, 0}, {0.5f, 1});
    // The scale is set after the child exists and the child's own rectangle is never touched, so
    // the second check shows that the parent's scale reaches the child when its rectangle is read.
    box->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The box is 200 x 100 around the canvas centre (540, 960); its left half is the child.
    ExpectRect(box->GetComponent<Engine::UIRect>()->ScreenRect(), {440, 910, 200, 100});
    ExpectRect(inner->GetComponent<Engine::UIRect>()->ScreenRect(), {440, 910, 100, 100});
}

TEST_F(UiTest, LaterSiblingsAndHigherLayersDrawOnTop) {
    Engine::SceneObject* root = MakeRect("Root", nullptr);
    MakeImage("Back", root, Engine::Color::FromHex(0xff0000ff));
    MakeImage("Front", root, Engine::Color::FromHex(0x00ff00ff));
    SDL_Color pixel = PixelAt(540, 960);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.r, 0);

    // A layer above the scene wins over every later sibling of layer 0.
    Engine::SceneObject* overlay = MakeRect("Overlay", nullptr);
    overlay->AddComponent<Engine::UILayer>()->SetOrder(10);
    // As the first sibling the overlay would be drawn beneath Root, so only its layer order of 10
    // can put the blue card on top.
    overlay->SetSiblingIndex(0);
    MakeImage("Card", overlay, Engine::Color::FromHex(0x0000ffff));
    pixel = PixelAt(540, 960);
    EXPECT_EQ(pixel.b, 255);
    EXPECT_EQ(pixel.g, 0);
}

TEST_F(UiTest, AlphaGroupFadesEverythingUnderIt) {
    MakeImage("Black", nullptr, Engine::Color::Black());
    Engine::SceneObject* group = MakeRect("Group", nullptr);
    // White at half alpha over black gives 255 * 0.5 = 127.5, hence 128 with a tolerance of 2 for
    // rounding and blending.
    group->AddComponent<Engine::AlphaGroup>()->SetAlpha(0.5f);
    MakeImage("White", group, Engine::Color::White());
    const SDL_Color pixel = PixelAt(10, 10);
    EXPECT_NEAR(pixel.r, 128, 2);
    EXPECT_NEAR(pixel.g, 128, 2);
}

TEST_F(UiTest, InactiveObjectsAreNeitherDrawnNorHit) {
    MakeImage("Back", nullptr, Engine::Color::FromHex(0xff0000ff));
    Engine::Image* front = MakeImage("Front", nullptr, Engine::Color::FromHex(0x00ff00ff));
    // Front was made last and covers the whole canvas, so while active it would win both the pixel
    // and the hit test. Back can answer only if the inactive object is skipped in each.
    front->Object().SetActive(false);
    EXPECT_EQ(PixelAt(5, 5).r, 255);
    EXPECT_EQ(Engine::PointerInput::Of(Runtime()).HitTest({5, 5})->Name(), "Back");
}

TEST_F(UiTest, RoundedCornersLeaveTheCornerPixelUncovered) {
    MakeImage("Back", nullptr, Engine::Color::Black());
    Engine::Image* card = MakeImage("Card", nullptr, Engine::Color::White(), {0.5f, 0.5f}, {0.5f, 0.5f});
    card->Object().GetComponent<Engine::UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    // The card spans x 340..740 and y 760..1160. The centre of its upper-left arc is (400, 820),
    // about 85 px from the corner pixel and so outside the radius of 60, while the left edge is
    // straight at y 960.
    card->SetCornerRadius(60);
    EXPECT_EQ(PixelAt(340, 760).r, 0);    // the very corner
    EXPECT_EQ(PixelAt(540, 960).r, 255);  // the middle
    EXPECT_EQ(PixelAt(342, 960).r, 255);  // the left edge halfway down
}

TEST(Letterbox, MapsWindowPointsToTheCanvasThroughTheBars) {
    // A square window: bars left and right of a 1080 x 1920 canvas scaled to 562.5 x 1000.
    const auto box = Engine::Letterbox::Fit({1000, 1000}, {1080, 1920});
    ExpectRect(box.box, {218.75f, 0, 562.5f, 1000});
    const Vec2 centre = box.ToCanvas({500, 500});
    EXPECT_NEAR(centre.x, 540, 0.01f);
    EXPECT_NEAR(centre.y, 960, 0.01f);
    const Vec2 corner = box.ToCanvas({218.75f, 1000});
    EXPECT_NEAR(corner.x, 0, 0.01f);
    EXPECT_NEAR(corner.y, 1920, 0.01f);
    // ToArea must undo ToCanvas. The point is off centre on both axes, so a wrong bar offset or
    // scale would show: x 300 becomes (300 - 218.75) * 1.92 = 156 on the canvas and must come back
    // as 300.
    const Vec2 back = box.ToArea(box.ToCanvas({300, 123}));
    EXPECT_NEAR(back.x, 300, 0.01f);
    EXPECT_NEAR(back.y, 123, 0.01f);
}

TEST_F(UiTest, TemplatesPlaceRectanglesBySizeAndReadColours) {
    auto source = Engine::Template::FromText(R"({ "name": "Button", "components": [
        { "type": "UIRect", "anchor": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 100], "size": [600, 160] },
        { "type": "Image", "color": "#FF000080", "cornerRadius": 24 } ] })",
                                             "Button.json");
    Engine::SceneObject* object = Runtime().GetWorld().Instantiate(*source);
    // The pivot is the middle of the bottom edge, placed 100 px above the canvas's bottom centre.
    // That gives a left edge of 540 - 300 = 240 and a top of 1920 - 100 - 160 = 1660.
    ExpectRect(object->GetComponent<Engine::UIRect>()->ScreenRect(), {240, 1660, 600, 160});
    const Engine::Color color = object->GetComponent<Engine::Image>()->GetColor();
    EXPECT_FLOAT_EQ(color.r, 1);
    EXPECT_NEAR(color.a, 128 / 255.0f, 1e-6);
}

TEST_F(UiTest, ABadColourNamesTheFileAndTheField) {
    auto source = Engine::Template::FromText(
        R"({ "name": "X", "components": [ { "type": "UIRect" }, { "type": "Image", "color": "red" } ] })", "X.json");
    try {
        Runtime().GetWorld().Instantiate(*source);
        // FAIL leaves the test at once, so an Instantiate that accepts the bad colour cannot pass
        // silently.
        FAIL() << "expected a template error";
    } catch (const Engine::TemplateError& e) {
        // The path counts components from zero, so the Image, second in the list, is number 1.
        EXPECT_NE(std::string(e.what()).find("X.json: /components/1/color"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace EngineTests
