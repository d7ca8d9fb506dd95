#pragma once
#include "engine/scene/Component.h"

namespace Scripts::Game::Cameras {
class GameCamera;
}

namespace Scripts::Game::StaticData {

// The level's static data: its camera.
class LevelStaticData : public Engine::Component {
public:
    // The first game camera in the loaded scenes, looked up on every call (never kept);
    // null when there is none.
    Cameras::GameCamera* GameCamera() const;
};

}  // namespace Scripts::Game::StaticData
