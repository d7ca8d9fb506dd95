#pragma once
#include <filesystem>

namespace Engine {

// Where the program keeps the user's data (progress, outboxes, downloads), in a folder named
// after the product's program ("video-levels" for the sample game):
// $XDG_DATA_HOME/NAME, else ~/.local/share/NAME (the home folder from
// $HOME or the password database), else a folder in the temporary directory.
// A relative $XDG_DATA_HOME is ignored, as the XDG rules say.
std::filesystem::path UserDataFolder();

}  // namespace Engine
