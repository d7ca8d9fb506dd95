/*
 * Searches the world of the component's own object, so the component must be attached when asked.
 */
#include "game/Scripts/Game/StaticData/LevelStaticData.h"

#include "engine/scene/World.h"
#include "game/Scripts/Game/Cameras/GameCamera.h"

namespace Scripts::Game::StaticData {

Cameras::GameCamera* LevelStaticData::GameCamera() const {
    return Object().GetWorld().FindFirst<Cameras::GameCamera>();
}

}  // namespace Scripts::Game::StaticData
