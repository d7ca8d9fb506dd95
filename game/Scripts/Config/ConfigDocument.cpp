#include "game/Scripts/Config/ConfigDocument.h"

#include "engine/core/DataFile.h"
#include "engine/runtime/Runtime.h"

#include <optional>

namespace Scripts::Config::ConfigDocument {
namespace {

// A few hundred bytes of addresses; anything much larger is not this document.
constexpr std::size_t MaxFileBytes = 1u << 20;

// Shorter than this, a list request cannot finish; longer, a stuck server holds the game.
constexpr double MinListTimeoutSeconds = 0.1;
constexpr double MaxListTimeoutSeconds = 3600;

constexpr const char* TextFields[] = {"ConfigUrl", "SpreadsheetServiceAddress", "FileDownloadServiceAddress",
                                      "VideoLinkHost"};

struct Cache {
    std::filesystem::path source;  // the resource folder or the chosen file
    bool loaded = false;
    std::optional<Engine::DataFile> document;  // set when it read well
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

// Every field the game reads, checked once, so that no caller falls back on a bad one.
void Check(const Engine::DataValue& root) {
    root.ExpectObject("an object of settings");
    for (const char* key : TextFields) root.Get<std::string>(key, "");
    if (const auto timeout = root.Find("ListTimeoutSeconds"))
        timeout->Within(MinListTimeoutSeconds, MaxListTimeoutSeconds);
}

void Read(Cache& cache, const std::filesystem::path& file, bool mayBeAbsent) {
    try {
        Engine::DataFile document = Engine::DataFile::Load(file, MaxFileBytes);
        Check(document.Root());
        cache.document = std::move(document);
    } catch (const Engine::DataError& e) {
        std::error_code ec;
        const bool absent = !std::filesystem::exists(std::filesystem::symlink_status(file, ec));
        if (!(mayBeAbsent && absent)) cache.problem = e.what();
    }
}

const Cache& Loaded() {
    Cache& cache = TheCache();
    const std::filesystem::path chosen = ChosenFile();
    if (chosen.empty()) {
        if (!Engine::Runtime::Exists()) return cache;
        Engine::Resources& resources = Engine::Runtime::Current().GetResources();
        if (cache.loaded && cache.source == resources.Root()) return cache;
        cache = Cache{resources.Root(), true, std::nullopt, {}};
        // A folder without the document uses the built-in addresses; any other file there
        // (a FIFO, a device) is refused, not replaced by them.
        Read(cache, resources.FileOf("config", ".json"), true);
    } else {
        if (cache.loaded && cache.source == chosen) return cache;
        cache = Cache{chosen, true, std::nullopt, {}};
        Read(cache, chosen, false);
    }
    return cache;
}

}  // namespace

std::string GetString(const char* key, const std::string& fallback) {
    const Cache& cache = Loaded();
    return cache.document ? cache.document->Root().Get<std::string>(key, fallback) : fallback;
}

double GetNumber(const char* key, double fallback) {
    const Cache& cache = Loaded();
    return cache.document ? cache.document->Root().Get<double>(key, fallback) : fallback;
}

std::string Problem() { return Loaded().problem; }

void UseFile(std::filesystem::path file) {
    ChosenFile() = std::move(file);
    // Dropping the cache makes even the same path be read afresh.
    TheCache() = Cache{};
}

void ResetForTests() { UseFile({}); }

}  // namespace Scripts::Config::ConfigDocument
