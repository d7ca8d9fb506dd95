/*
 * Settles where level clips are stored, and writes, moves and deletes them there. Both ways of
 * storing a clip get their destination from TargetFile, which accepts a bare name and yields a
 * path directly inside the balance folder. The folders are worked out anew on each call from two
 * shared static overrides, so a changed override counts from the next call on.
 */
#include "game/Scripts/Utilities/LoaderUtility.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Errors.h"
#include "engine/platform/UserDataFolder.h"

#include <fmt/format.h>

#include <string_view>
#include <system_error>

namespace Scripts::Utilities {

std::filesystem::path LoaderUtility::TargetFile(const std::string& fileName) {
    // The explicit length 3 keeps the null character in the search set, where a plain literal
    // would end before it. Any ".." is refused, even inside a name such as "a..b".
    if (fileName.empty() || fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        fileName.find("..") != std::string::npos)
        throw Engine::ArgumentError("unsafe video file name: " + fileName, "fileName");
    const std::filesystem::path folder = BalanceFolder();
    const std::filesystem::path target = folder / (fileName + ".mp4");
    if (target.parent_path() != folder) throw Engine::ArgumentError("unsafe video file name: " + fileName, "fileName");
    return target;
}

void LoaderUtility::CreateVideoInResources(const std::vector<std::uint8_t>& videoBytes, const std::string& fileName) {
    const std::filesystem::path target = TargetFile(fileName);
    try {
        Engine::AtomicFile::Write(
            target, std::string_view(reinterpret_cast<const char*>(videoBytes.data()), videoBytes.size()));
    } catch (const std::system_error& e) {
        throw Engine::InvalidOperationError(fmt::format("cannot write {}: {}", target.string(), e.what()));
    }
}

void LoaderUtility::CreateVideoInResources(const std::filesystem::path& videoFile, const std::string& fileName) {
    CreateVideosInResources({{videoFile, fileName}});
}

void LoaderUtility::CreateVideosInResources(
    const std::vector<std::pair<std::filesystem::path, std::string>>& videoFiles, bool flushed) {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves;
    // Resolves all names before the first move, so a bad third name throws while the first two
    // files are still in their old place.
    for (const auto& [file, name] : videoFiles) moves.emplace_back(file, TargetFile(name));
    Engine::AtomicFile::PlaceAll(moves, flushed);
}

void LoaderUtility::DeleteAllFilesInBalanceDirectory() {
    std::error_code ec;
    const std::filesystem::path folder = BalanceFolder();
    // A folder that does not exist yet gives false here, and there is nothing to delete.
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // is_directory follows links, so a link to a folder passes the first test; the second lets
        // it be removed while real sub-folders are skipped.
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) continue;
        std::filesystem::remove(entry.path());  // a link goes, not what it points to
    }
}

std::filesystem::path LoaderUtility::BalanceFolder() {
    return _balanceFolder.empty() ? DataFolder() / BalanceResourcesPath : _balanceFolder;
}

std::filesystem::path LoaderUtility::DataFolder() {
    return _dataFolder.empty() ? Engine::UserDataFolder() : _dataFolder;
}

}  // namespace Scripts::Utilities
