/*
 * Reads a level's settings from a JSON file whose root must be an object; a file without a scene
 * type is valid and keeps the default scene.
 */
#include "game/Scripts/Infrastructure/Services/Balance/LevelBalance.h"

#include "engine/core/DataFile.h"

namespace Scripts::Infrastructure::Services::Balance {

std::shared_ptr<LevelBalance> LevelBalance::LoadResource(Engine::Resources&, const std::string&,
                                                         const std::filesystem::path& file) {
    const Engine::DataFile document = Engine::DataFile::Load(file);
    const Engine::DataValue root = document.Root();
    root.ExpectObject("an object of level settings");
    auto balance = std::make_shared<LevelBalance>();
    const auto type = root.Find("levelSceneType");
    if (!type) return balance;
    // The integer test keeps out 0.0, which would compare equal to 0. Names match exactly, so
    // "main" fails.
    if (type->Json() == "Main" || (type->Json().is_number_integer() && type->Json() == 0))
        balance->_levelSceneType = SceneLoader::LevelSceneType::Main;
    else type->Fail("unknown levelSceneType " + type->Dump() + " (Main or 0)");
    return balance;
}

}  // namespace Scripts::Infrastructure::Services::Balance
