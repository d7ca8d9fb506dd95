/*
 * Finds the folder with the game's data by trying a list of places in order. OfThisProgram
 * collects the inputs from the running process, Candidates turns them into paths without touching
 * the disk, and Find returns the first one that holds the marker file. A folder next to the
 * program wins over the shared data folders.
 */
#include "app/ResourceLocation.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace App {
namespace {

constexpr const char* Marker = "project_settings.json";
constexpr const char* DefaultDataDirs = "/usr/local/share:/usr/share";

}  // namespace

std::vector<std::filesystem::path> ResourceLocation::Candidates() const {
    std::vector<std::filesystem::path> folders;
    if (!programFolder.empty()) folders.push_back((programFolder / relative).lexically_normal());
    // A variable that is set but empty counts as unset. `dirs` must stay a named string, since the
    // views below point into it.
    const std::string dirs = xdgDataDirs && !xdgDataDirs->empty() ? *xdgDataDirs : DefaultDataDirs;
    std::string_view rest = dirs;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        // Cuts off the entry just read; the last one has no colon and leaves nothing. "/a::b:/c"
        // yields folders under /a and /c, as the empty entry and the relative "b" are skipped.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // The XDG rules ignore relative entries.
        if (entry.empty() || entry.front() != '/') continue;
        folders.push_back((std::filesystem::path(entry) / "games" / name).lexically_normal());
    }
    return folders;
}

std::filesystem::path ResourceLocation::Find() const {
    const std::vector<std::filesystem::path> folders = Candidates();
    // Errors such as a folder without read permission count as "not here", and the search goes on.
    std::error_code ec;
    for (const auto& folder : folders)
        if (std::filesystem::is_regular_file(folder / Marker, ec)) return folder;
    // Lists the folders tried in their order, so the message shows where the data could go.
    std::string looked;
    for (const auto& folder : folders) looked += (looked.empty() ? "" : ", ") + folder.string();
    throw std::runtime_error(fmt::format("the game's resources are not installed: no {} in {}", Marker, looked));
}

const char* ResourceLocation::GameProgram() { return VL_DATA_NAME; }

ResourceLocation ResourceLocation::OfThisProgram() {
    ResourceLocation location{
        .programFolder = {}, .relative = VL_RESOURCES_RELATIVE, .name = GameProgram(), .xdgDataDirs = {}};
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the folder stays empty and Candidates leaves out the place
    // relative to the program.
    if (!ec) location.programFolder = exe.parent_path();
    if (const char* dirs = std::getenv("XDG_DATA_DIRS")) location.xdgDataDirs = dirs;
    return location;
}

}  // namespace App
