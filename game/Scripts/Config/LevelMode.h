#pragma once
#include <optional>
#include <string_view>

namespace Scripts::Config {

// Which game mode the level loader enters. The shipped flow is always Endless; the other
// two are chosen at start-up so that players and game makers can try them.
enum class LevelMode {
    Endless,      // the level's video plays on its own, again and again
    HoldToPlay,   // the video plays while the screen is held; its end wins the level
    StartScreen,  // a start screen, a rewarded ad, then the endless video with a back button
};

// The option names: "endless", "hold-to-play", "start-screen"; nothing for any other text.
std::optional<LevelMode> LevelModeFromName(std::string_view name);

}  // namespace Scripts::Config
