/*
 * Translates a scene type into the name of its scene.
 */
#include "game/Scripts/Infrastructure/Services/SceneLoader/LevelSceneExtensions.h"

#include "engine/core/Errors.h"

namespace Scripts::Infrastructure::Services::SceneLoader::LevelSceneExtensions {

std::string GetSceneName(LevelSceneType sceneType) {
    switch (sceneType) {
        case LevelSceneType::Main: return "Main";
    }
    // Reached by a value outside the enumerators, such as 5 cast to the type.
    throw Engine::ArgumentOutOfRangeError("sceneType", std::to_string(static_cast<int>(sceneType)));
}

}  // namespace Scripts::Infrastructure::Services::SceneLoader::LevelSceneExtensions
