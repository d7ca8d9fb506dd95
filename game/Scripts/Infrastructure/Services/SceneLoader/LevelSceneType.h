/*
 * Lists the scene values that GetSceneName turns into names.
 */
#pragma once

namespace Scripts::Infrastructure::Services::SceneLoader {

enum class LevelSceneType {
    Main = 0
};

}  // namespace Scripts::Infrastructure::Services::SceneLoader
