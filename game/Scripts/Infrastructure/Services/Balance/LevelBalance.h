#pragma once
#include "game/Scripts/Infrastructure/Services/SceneLoader/LevelSceneType.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class Resources;
}

namespace Scripts::Infrastructure::Services::Balance {

// A level's settings asset (a ".json" resource): which scene the level plays in.
//   { "levelSceneType": "Main" }   (or its number, 0)
class LevelBalance {
public:
    static constexpr const char* Extension = ".json";
    static std::shared_ptr<LevelBalance> LoadResource(Engine::Resources& resources, const std::string& path,
                                                      const std::filesystem::path& file);

    SceneLoader::LevelSceneType LevelSceneType() const { return _levelSceneType; }

private:
    SceneLoader::LevelSceneType _levelSceneType = SceneLoader::LevelSceneType::Main;
};

}  // namespace Scripts::Infrastructure::Services::Balance
