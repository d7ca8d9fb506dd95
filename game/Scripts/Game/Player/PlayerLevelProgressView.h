#pragma once
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Slider;
}  // namespace Engine

namespace Scripts::Game::Player {

class PlayerLevelProgress;

// Shows a figure's level progress on the slider of its own object, with the figure's
// colour on an optional image. Cleanup must run before the progress source dies.
//
// Template fields: "playerImage" (an object with an Image, optional).
class PlayerLevelProgressView : public Engine::Component {
public:
    void Setup(PlayerLevelProgress& playerLevelProgress, Engine::Color color);
    void Cleanup();

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void Awake() override;

private:
    void PlayerLevelProgress_OnProgressChanged(float progress);

    Engine::Slider* _slider = nullptr;
    PlayerLevelProgress* _playerLevelProgress = nullptr;
    Engine::Image* _playerImage = nullptr;
};

}  // namespace Scripts::Game::Player
