/*
 * Maps an option's text to a game mode by exact, case-sensitive comparison; other text, even
 * empty, gives nullopt.
 */
#include "game/Scripts/Config/LevelMode.h"

namespace Scripts::Config {

std::optional<LevelMode> LevelModeFromName(std::string_view name) {
    if (name == "endless") return LevelMode::Endless;
    if (name == "hold-to-play") return LevelMode::HoldToPlay;
    if (name == "start-screen") return LevelMode::StartScreen;
    return std::nullopt;
}

}  // namespace Scripts::Config
