/*
 * Converts the record of downloaded clips between a JSON file and a map keyed by level number.
 * Reading is all or nothing: one bad entry discards the whole record and is reported through
 * `problem` rather than thrown. Writing lets its exceptions through to the caller.
 */
#include "app/content/PullManifest.h"

#include "engine/core/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace App::Content {

PullManifest PullManifest::Read(const std::filesystem::path& clipFolder, std::string& problem) {
    PullManifest manifest;
    const std::filesystem::path file = clipFolder / FileName;
    std::string text;
    try {
        text = Engine::AtomicFile::Read(file);
    } catch (const std::system_error& e) {
        // A missing file is the normal state of a new folder and is not reported; any other read
        // error is.
        if (e.code() != std::errc::no_such_file_or_directory) problem = file.string() + ": " + e.what();
        return manifest;
    }
    try {
        const nlohmann::json document = nlohmann::json::parse(text);
        for (const auto& level : document.at("levels")) {
            const int number = level.at("level").get<int>();
            if (number < 1) throw std::out_of_range("level " + std::to_string(number) + " is below 1");
            // `at` throws when a required field is missing, while `value` lets the two validators
            // be absent. If a level number occurs twice, the later entry wins.
            manifest._levels[number] = ManifestEntry{
                level.at("link").get<std::string>(),         level.at("size").get<std::uint64_t>(),
                level.at("sha256").get<std::string>(),       level.value("etag", std::string()),
                level.value("lastModified", std::string()),
            };
        }
    } catch (const std::exception& e) {
        problem = file.string() + ": " + e.what() + "; every level is fetched again";
        // A fresh object, because `manifest` may already hold the entries before the bad one.
        return PullManifest{};
    }
    return manifest;
}

void PullManifest::Write(const std::filesystem::path& clipFolder) const {
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& [number, entry] : _levels) {
        nlohmann::json level = {{"level", number}, {"link", entry.link}, {"size", entry.size}, {"sha256", entry.sha256}};
        // Left out when empty; Read turns the absent key back into an empty string.
        if (!entry.etag.empty()) level["etag"] = entry.etag;
        if (!entry.lastModified.empty()) level["lastModified"] = entry.lastModified;
        levels.push_back(std::move(level));
    }
    const nlohmann::json document = {{"levels", std::move(levels)}};
    // dump throws on text that is not valid UTF-8, before the file is touched.
    Engine::AtomicFile::Write(clipFolder / FileName, document.dump(2) + "\n");
}

// The pointer leads into the map: it is good until that level is removed, and a later Set for the
// level changes what it points to.
const ManifestEntry* PullManifest::Find(int level) const {
    auto it = _levels.find(level);
    return it == _levels.end() ? nullptr : &it->second;
}

}  // namespace App::Content
