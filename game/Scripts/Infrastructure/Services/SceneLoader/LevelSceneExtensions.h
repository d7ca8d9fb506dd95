#pragma once
#include "game/Scripts/Infrastructure/Services/SceneLoader/LevelSceneType.h"

#include <string>

namespace Scripts::Infrastructure::Services::SceneLoader::LevelSceneExtensions {

// The scene's name: Main is "Main". Any other value is an ArgumentOutOfRangeError
// for the parameter "sceneType".
std::string GetSceneName(LevelSceneType sceneType);

}  // namespace Scripts::Infrastructure::Services::SceneLoader::LevelSceneExtensions
