/*
 * Parses a level's JSON settings file into a LevelBalance and reports bad content as an
 * InvalidOperationError that begins with the file's path.
 */
#include "game/Scripts/Infrastructure/Services/Balance/LevelBalance.h"

#include "engine/core/Errors.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Scripts::Infrastructure::Services::Balance {

std::shared_ptr<LevelBalance> LevelBalance::LoadResource(Engine::Resources&, const std::string&,
                                                         const std::filesystem::path& file) {
    // Declared to return a pointer although it only throws, so that callers can write `return
    // fail(...)`.
    auto fail = [&](const std::string& why) -> std::shared_ptr<LevelBalance> {
        throw Engine::InvalidOperationError(file.string() + ": " + why);
    };
    nlohmann::json document;
    try {
        // A file that cannot be opened gives the parser no input, which it rejects, so this case
        // also ends in the catch below.
        std::ifstream in(file);
        document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    auto balance = std::make_shared<LevelBalance>();
    if (!document.is_object()) return fail("not a JSON object");
    auto it = document.find("levelSceneType");
    // The field is optional: `{}` keeps the default scene, Main.
    if (it == document.end()) return balance;
    if ((it->is_string() && *it == "Main") || (it->is_number_integer() && *it == 0))
        balance->_levelSceneType = SceneLoader::LevelSceneType::Main;
    else
        return fail("unknown levelSceneType " + it->dump());
    return balance;
}

}  // namespace Scripts::Infrastructure::Services::Balance
