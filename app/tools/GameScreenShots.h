#pragma once
#include <filesystem>

namespace Engine {
class ManualDriver;
class Runtime;
}  // namespace Engine

namespace App::Tools {

// Writes a PNG of each game screen and of the settings popup into `out`, on a display
// whose status bar and home indicator take 90 and 60 pixels, with a level's video
// playing behind the screens that are shown over the game:
//   start-screen.png, tap-to-start-screen.png, game-screen.png, level-screen.png,
//   hold-to-play.png (the input screen under the level screen), win-screen.png,
//   lose-screen.png, settings-popup.png (music switched off).
// Needs the game started and its level video on screen; changes the coins and the music
// switch of the preferences it runs on.
void SaveGameScreenShots(Engine::Runtime& runtime, Engine::ManualDriver& driver, const std::filesystem::path& out);

}  // namespace App::Tools
