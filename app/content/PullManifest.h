#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace App::Content {

// What a pull knows of one level's clip in the folder: where it came from, what it is,
// and the validators the server gave, for the next pull's conditional request.
struct ManifestEntry {
    std::string link;
    std::uint64_t size = 0;
    std::string sha256;        // lower-case hexadecimal
    std::string etag;          // as the server sent it; empty if it sent none
    std::string lastModified;  // as the server sent it; empty if it sent none
    std::uint64_t placedSize =
        0;  // the clip in the folder when it is not the download itself (conformed); 0 when it is

    // The size of the clip in the folder as recorded.
    std::uint64_t FolderSize() const { return placedSize ? placedSize : size; }

    bool operator==(const ManifestEntry&) const = default;
};

// The manifest file beside the clips ("manifest.json" in the Balance folder), by level.
class PullManifest {
public:
    static constexpr const char* FileName = "manifest.json";

    // The manifest of a clip folder; empty when there is none. A damaged one is read as
    // empty (every level is then fetched again) and `problem` says why.
    static PullManifest Read(const std::filesystem::path& clipFolder, std::string& problem);
    // Replaces the folder's manifest whole (written beside it, then renamed).
    void Write(const std::filesystem::path& clipFolder) const;

    // One entry as the manifest and the staging notes store it; FromJson fails with
    // std::invalid_argument saying which field is wrong.
    static nlohmann::json ToJson(const ManifestEntry& entry);
    static ManifestEntry FromJson(const nlohmann::json& object);

    const ManifestEntry* Find(int level) const;
    void Set(int level, ManifestEntry entry) { _levels[level] = std::move(entry); }
    void Remove(int level) { _levels.erase(level); }
    const std::map<int, ManifestEntry>& Levels() const { return _levels; }

private:
    std::map<int, ManifestEntry> _levels;
};

}  // namespace App::Content
