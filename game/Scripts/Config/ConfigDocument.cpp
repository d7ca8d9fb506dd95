#include "game/Scripts/Config/ConfigDocument.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <filesystem>
#include <fstream>

namespace Scripts::Config::ConfigDocument {
namespace {

struct Cache {
    std::filesystem::path root;
    bool loaded = false;
    nlohmann::json document = nlohmann::json::object();
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

const nlohmann::json& Document() {
    Cache& cache = TheCache();
    if (!Engine::Runtime::Exists()) return cache.document;
    Engine::Resources& resources = Engine::Runtime::Current().GetResources();
    if (cache.loaded && cache.root == resources.Root()) return cache.document;
    cache = Cache{resources.Root(), true, nlohmann::json::object()};
    if (!resources.Exists("config", ".json")) return cache.document;
    const std::filesystem::path file = resources.FileOf("config", ".json");
    try {
        std::ifstream in(file);
        nlohmann::json parsed = nlohmann::json::parse(in);
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
        cache.document = std::move(parsed);
    } catch (const std::exception& e) {
        Engine::Log::Error("{}: {}; using the built-in settings", file.string(), e.what());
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

void ResetForTests() { TheCache() = Cache{}; }

}  // namespace Scripts::Config::ConfigDocument
