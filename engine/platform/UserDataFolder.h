#pragma once
#include <filesystem>

namespace Engine {

// Where the program keeps the user's data (progress, outboxes, downloads):
// $XDG_DATA_HOME/video-levels, else ~/.local/share/video-levels (the home folder from
// $HOME or the password database), else a folder in the temporary directory.
// A relative $XDG_DATA_HOME is ignored, as the XDG rules say.
std::filesystem::path UserDataFolder();

}  // namespace Engine
