/*
 * Checks that the progress view copies the reports of a PlayerLevelProgress into the slider beside
 * it and passes the figure's colour to its image. The figure is moved by hand and the frames are
 * stepped, so the path runs from position through report to slider value. Setup subscribes the
 * view and Cleanup unsubscribes it.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/templates/Template.h"
#include "engine/ui/UIRect.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/Game/Player/PlayerLevelProgress.h"
#include "game/Scripts/Game/Player/PlayerLevelProgressView.h"
#include "support/EngineFixture.h"

namespace {

using Scripts::Game::Player::PlayerLevelProgress;
using Scripts::Game::Player::PlayerLevelProgressView;

class PlayerLevelProgressViewTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* object = World().CreateObject("Progress");
        object->AddComponent<Engine::UIRect>();
        slider = object->AddComponent<Engine::Slider>();
        view = object->AddComponent<PlayerLevelProgressView>();
        figure = World().CreateObject("Figure");
        progress = figure->AddComponent<PlayerLevelProgress>();
    }
    Engine::Slider* slider = nullptr;
    PlayerLevelProgressView* view = nullptr;
    Engine::SceneObject* figure = nullptr;
    PlayerLevelProgress* progress = nullptr;
};

TEST_F(PlayerLevelProgressViewTest, TheSliderFollowsTheReportsUntilCleanup) {
    // A value other than 0, so the next check proves that Setup resets the slider.
    slider->SetValue(0.7f);
    view->Setup(*progress, Engine::Color::White());
    EXPECT_EQ(slider->Value(), 0);
    progress->Setup(10);
    figure->GetTransform().SetPosition({0, 0, 4});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.4f);

    view->Cleanup();
    figure->GetTransform().SetPosition({0, 0, 8});
    // The figure is now at 0.8 of the way and reports fall due during this half second, so a
    // slider still at 0.4 has stopped listening.
    Advance(0.5);
    EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
    EXPECT_EQ(progress->ProgressChanged.Count(), 0);
}

TEST_F(PlayerLevelProgressViewTest, ThePlayerImageOfATemplateTakesTheFiguresColour) {
    // The template below names its components by type, so the types must be registered before it
    // is loaded.
    Scripts::RegisterGameComponents();
    WriteResource("UI/Progress.json", R"({
      "name": "Progress",
      "components": [ { "type": "UIRect" }, { "type": "Slider" },
                      { "type": "PlayerLevelProgressView", "playerImage": { "ref": "Face" } } ],
      "children": [ { "name": "Face", "components": [ { "type": "UIRect" }, { "type": "Image" } ] } ] })");
    auto* object = World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("UI/Progress"));
    const Engine::Color orange = Engine::Color::FromHex(0xff8800ff);
    object->GetComponent<PlayerLevelProgressView>()->Setup(*progress, orange);
    EXPECT_EQ(object->Find("Face")->GetComponent<Engine::Image>()->GetColor(), orange);
    object->GetComponent<PlayerLevelProgressView>()->Cleanup();
}

}  // namespace
