/*
 * Turns the level map into JSON text and back. Reading is all or nothing: FromJson and WholeNumber
 * throw on the first bad field, and Read catches that, names the problem and returns an empty
 * manifest. Writing merges each entry's object with its level number, and the same entry format
 * can be used without a level number.
 */
#include "app/content/PullManifest.h"

#include "app/content/StoredText.h"
#include "engine/core/AtomicFile.h"

#include <fmt/format.h>

#include <stdexcept>
#include <system_error>

namespace App::Content {
namespace {

// Keeps the cast to int in Read within range.
constexpr std::uint64_t MaxLevel = 1'000'000;

// A whole number in [min, max] under `key`; anything else (a fraction, 4.4e68, text) is
// refused by name rather than converted.
std::uint64_t WholeNumber(const nlohmann::json& object, const char* key, std::uint64_t min, std::uint64_t max) {
    const auto it = object.find(key);
    if (it == object.end()) throw std::invalid_argument(fmt::format("\"{}\" is missing", key));
    // The type is tested first, since get would throw its own error on text and would convert a
    // fraction. A negative number such as -1 is not stored as unsigned, so it is refused rather
    // than wrapped to a huge value.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() < min || it->get<std::uint64_t>() > max)
        throw std::invalid_argument(fmt::format("\"{}\" is not a whole number from {} to {}", key, min, max));
    return it->get<std::uint64_t>();
}

}  // namespace

nlohmann::json PullManifest::ToJson(const ManifestEntry& entry) {
    nlohmann::json object = nlohmann::json::object();
    PutText(object, "link", entry.link);
    object["size"] = entry.size;
    object["sha256"] = entry.sha256;
    if (!entry.etag.empty()) PutText(object, "etag", entry.etag);
    if (!entry.lastModified.empty()) PutText(object, "lastModified", entry.lastModified);
    // Zero is left out, and a missing key reads back as 0. FromJson therefore takes 1 as the
    // smallest value when the key is present.
    if (entry.placedSize) object["placedSize"] = entry.placedSize;
    return object;
}

ManifestEntry PullManifest::FromJson(const nlohmann::json& object) {
    if (!object.is_object()) throw std::invalid_argument("an entry is not an object");
    ManifestEntry entry;
    entry.link = GetText(object, "link");
    if (entry.link.empty()) throw std::invalid_argument("\"link\" is missing");
    entry.size = WholeNumber(object, "size", 0, UINT64_MAX);
    const auto sha = object.find("sha256");
    if (sha == object.end() || !sha->is_string() || sha->get<std::string>().size() != 64)
        throw std::invalid_argument("\"sha256\" is not a SHA-256 in hexadecimal");
    entry.sha256 = sha->get<std::string>();
    entry.etag = GetText(object, "etag");
    entry.lastModified = GetText(object, "lastModified");
    if (object.contains("placedSize")) entry.placedSize = WholeNumber(object, "placedSize", 1, UINT64_MAX);
    return entry;
}

PullManifest PullManifest::Read(const std::filesystem::path& clipFolder, std::string& problem) {
    PullManifest manifest;
    const std::filesystem::path file = clipFolder / FileName;
    std::string text;
    try {
        text = Engine::AtomicFile::Read(file);
    } catch (const std::system_error& e) {
        // No file is the normal state before a first pull and is not a problem; other read errors
        // are reported, also with an empty manifest.
        if (e.code() != std::errc::no_such_file_or_directory) problem = file.string() + ": " + e.what();
        return manifest;
    }
    try {
        const nlohmann::json document = nlohmann::json::parse(text);
        // For a document that is not an object, levels becomes end(), so the next test refuses it
        // before anything is dereferenced.
        const auto levels = document.is_object() ? document.find("levels") : document.end();
        if (levels == document.end() || !levels->is_array()) throw std::invalid_argument("\"levels\" is not a list");
        for (const auto& level : *levels) {
            if (!level.is_object()) throw std::invalid_argument("a level is not an object");
            // If a level is listed twice, the later entry wins.
            manifest._levels[static_cast<int>(WholeNumber(level, "level", 1, MaxLevel))] = FromJson(level);
        }
    } catch (const std::exception& e) {
        problem = file.string() + ": " + e.what() + "; every level is fetched again";
        // A fresh manifest, not the partly filled one: if the third entry is bad, the first two
        // are dropped as well.
        return PullManifest{};
    }
    return manifest;
}

void PullManifest::Write(const std::filesystem::path& clipFolder) const {
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& [number, entry] : _levels) {
        nlohmann::json level = {{"level", number}};
        // ToJson writes no "level" key, so the number set above survives the merge.
        level.update(ToJson(entry));
        levels.push_back(std::move(level));
    }
    const nlohmann::json document = {{"levels", std::move(levels)}};
    Engine::AtomicFile::Write(clipFolder / FileName, document.dump(2) + "\n");
}

// The pointer leads into the map: it stays valid while other levels are added, but not after this
// level is removed.
const ManifestEntry* PullManifest::Find(int level) const {
    auto it = _levels.find(level);
    return it == _levels.end() ? nullptr : &it->second;
}

}  // namespace App::Content
