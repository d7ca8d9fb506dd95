/*
 * Picks the user data path by trying the environment, the password database and the temporary
 * directory in turn. It only computes the path and creates no folder.
 */
#include "engine/platform/UserDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace Engine {

std::filesystem::path UserDataFolder() {
    constexpr const char* AppFolder = VL_DATA_NAME;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / AppFolder;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / AppFolder;
    return std::filesystem::temp_directory_path() / AppFolder;
}

}  // namespace Engine
