/*
 * Reads a JSON settings file on first use and answers lookups from the cached result. Each lookup
 * goes through Document(), which takes the chosen file or else the engine's resource folder, and
 * reads again only when that source differs from the cached one.
 */
#include "game/Scripts/Config/ConfigDocument.h"

#include "engine/runtime/Runtime.h"

#include <filesystem>
#include <fstream>

namespace Scripts::Config::ConfigDocument {
namespace {

struct Cache {
    // The resource folder or, when a file was chosen, that file's path; a different value makes
    // Document() read again.
    std::filesystem::path root;
    bool loaded = false;
    nlohmann::json document = nlohmann::json::object();
    std::string problem;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::filesystem::path& ChosenFile() {
    static std::filesystem::path file;
    return file;
}

const nlohmann::json& Document() {
    Cache& cache = TheCache();
    // A copy, so that filling in the resource path below does not count as choosing a file.
    std::filesystem::path file = ChosenFile();
    if (file.empty()) {
        if (!Engine::Runtime::Exists()) return cache.document;
        Engine::Resources& resources = Engine::Runtime::Current().GetResources();
        if (cache.loaded && cache.root == resources.Root()) return cache.document;
        // Marked loaded before the read, so a missing or damaged document is not tried again at
        // each lookup.
        cache = Cache{resources.Root(), true, nlohmann::json::object(), {}};
        if (!resources.Exists("config", ".json")) return cache.document;
        file = resources.FileOf("config", ".json");
    } else {
        if (cache.loaded && cache.root == file) return cache.document;
        cache = Cache{file, true, nlohmann::json::object(), {}};
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            cache.problem = file.string() + ": not found";
            return cache.document;
        }
    }
    try {
        std::ifstream in(file);
        // Parsed into a local first: on failure the cached document stays an empty object, where
        // lookups find nothing.
        nlohmann::json parsed = nlohmann::json::parse(in);
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
        cache.document = std::move(parsed);
    } catch (const std::exception& e) {
        cache.problem = file.string() + ": " + e.what();
    }
    return cache.document;
}

}  // namespace

std::string GetString(const char* key, const std::string& fallback) {
    const nlohmann::json& document = Document();
    auto it = document.find(key);
    return it != document.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double GetNumber(const char* key, double fallback) {
    const nlohmann::json& document = Document();
    auto it = document.find(key);
    return it != document.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Problem() {
    // Forces the read, since a fault is known only after it.
    Document();
    return TheCache().problem;
}

void UseFile(std::filesystem::path file) {
    ChosenFile() = std::move(file);
    // Dropping the cache makes even the same path be read afresh.
    TheCache() = Cache{};
}

void ResetForTests() { UseFile({}); }

}  // namespace Scripts::Config::ConfigDocument
