#include "app/content/PullCommand.h"

#include "app/content/ClipFolder.h"
#include "app/content/ContentEngine.h"
#include "app/content/LevelDownload.h"
#include "app/content/PullManifest.h"
#include "app/content/PullProgress.h"
#include "app/content/Say.h"
#include "engine/core/FileLock.h"
#include "engine/core/Log.h"
#include "engine/net/WebUrl.h"
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace App::Content {
namespace {

using Scripts::Utilities::LoaderUtility;
using Result = LevelDownload::Result;

constexpr const char* StagingFolder = ".pull";
// Between two frames while transfers run; short, so that a finished check is seen at once.
constexpr double FrameWaitSeconds = 0.01;

// What the manifest knows of a level, if its clip is still in the folder as recorded.
std::optional<ManifestEntry> KnownClip(const PullManifest& manifest, int level, const std::string& link,
                                       const std::filesystem::path& clipFolder) {
    const ManifestEntry* entry = manifest.Find(level);
    if (!entry || entry->link != link) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::file_size(clipFolder / LevelFileName(level), ec) != entry->size || ec) return std::nullopt;
    return *entry;
}

// The links of the level list, through the game's loader; nothing when it failed, with
// `why` taken from the loader's own log line.
std::optional<std::vector<std::string>> FetchList(ContentEngine& engine, const std::atomic<bool>& stop, std::string& why) {
    Engine::LogCapture said;
    bool done = false;
    std::optional<std::vector<std::string>> links;
    engine.Start(LoaderUtility::GetUrls(
        Scripts::Config::Settings::ConfigUrl(),
        [&](std::vector<std::string> received) {
            links = std::move(received);
            done = true;
        },
        [&] { done = true; }));
    engine.RunUntil([&] { return done || stop; }, 0.05);
    for (const Engine::LogLine& line : said.Lines())
        if (line.level != Engine::LogLevel::Info) why = line.text;
    return links;
}

}  // namespace

int RunPull(const PullOptions& options, std::FILE* out, bool terminal, const std::atomic<bool>& stop) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!options.into.empty() && !fs::is_directory(options.into, ec)) {
        Say(out, fmt::format("pull: --into {}: no such folder", options.into.string()));
        return Failure;
    }
    ContentEngine engine(ContentEngine::GameResources());
    if (!options.config.empty()) Scripts::Config::ConfigDocument::UseFile(options.config);
    if (const std::string problem = Scripts::Config::ConfigDocument::Problem(); !problem.empty()) {
        Say(out, "pull: " + problem);
        return Failure;
    }
    if (!options.into.empty()) LoaderUtility::SetBalanceFolder(options.into / ClipFolderName);
    const fs::path clipFolder = LoaderUtility::BalanceFolder();
    const fs::path staging = clipFolder / StagingFolder;
    fs::create_directories(staging, ec);
    if (ec) {
        Say(out, fmt::format("pull: cannot make {}: {}", staging.string(), ec.message()));
        return Failure;
    }
    // Only one pull fills a folder at a time; the lock goes with the process.
    Engine::FileLock lock(staging / "lock");
    if (!lock.Held()) {
        Say(out, fmt::format("pull: another pull is filling {}", clipFolder.string()));
        return Failure;
    }

    const std::string listLink = Scripts::Config::Settings::ConfigUrl();
    const auto started = std::chrono::steady_clock::now();
    std::string why;
    std::optional<std::vector<std::string>> links = FetchList(engine, stop, why);
    if (stop) {
        Say(out, "pull: stopped; nothing was changed");
        return Interrupted;
    }
    if (!links) {
        Say(out, fmt::format("pull: the level list could not be fetched from {}: {}; nothing was changed",
                             Engine::WebUrl::Printable(listLink), why.empty() ? "no reason given" : why));
        return Failure;
    }

    std::string manifestProblem;
    PullManifest manifest = PullManifest::Read(clipFolder, manifestProblem);
    if (!manifestProblem.empty()) Say(out, "warning: " + manifestProblem);

    const int count = static_cast<int>(links->size());
    CheckSlots checks{static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))};
    std::vector<std::unique_ptr<LevelDownload>> levels;
    for (int level = 1; level <= count; ++level) {
        const std::string& link = (*links)[level - 1];
        levels.push_back(std::make_unique<LevelDownload>(level, link, KnownClip(manifest, level, link, clipFolder), staging,
                                                         checks));
    }
    Say(out, fmt::format("{} levels in the list; filling {}", count, clipFolder.string()));

    PullProgress progress(out, terminal, count);
    size_t next = 0;
    std::vector<LevelDownload*> running;
    engine.RunUntil(
        [&] {
            for (auto it = running.begin(); it != running.end();) {
                if ((*it)->State() == Result::Running) {
                    ++it;
                    continue;
                }
                progress.Finished(**it);
                it = running.erase(it);
            }
            // A slot is a transfer; the checks of finished transfers run beside them.
            const auto transfers = std::count_if(running.begin(), running.end(), [](const LevelDownload* level) {
                return level->Transferring();
            });
            for (auto free = options.jobs - transfers; !stop && free > 0 && next < levels.size(); --free) {
                LevelDownload* level = levels[next++].get();
                running.push_back(level);
                engine.Start(level->Run());
            }
            progress.Update({running.begin(), running.end()});
            return stop || running.empty();
        },
        FrameWaitSeconds);
    progress.Close();
    if (stop) {
        for (auto& level : levels) level->Stop();
        Say(out, fmt::format("pull: stopped; {} was not changed, and a later pull goes on where this one stopped",
                             clipFolder.string()));
        return Interrupted;
    }

    // Every clip is checked: only now does the folder change, one whole file at a time.
    std::vector<const LevelDownload*> failed;
    int fetched = 0;
    std::uint64_t transferred = 0;
    for (const auto& level : levels) {
        transferred += level->BytesTransferred();
        switch (level->State()) {
            case Result::Fetched:
                try {
                    LoaderUtility::CreateVideoInResources(level->StagedFile(), LevelName(level->Level()));
                    manifest.Set(level->Level(), level->Entry());
                    ++fetched;
                } catch (const std::exception& e) {
                    Say(out, fmt::format("level {}: cannot put it in place: {}", level->Level(), e.what()));
                    failed.push_back(level.get());
                }
                break;
            case Result::Unchanged: manifest.Set(level->Level(), level->Entry()); break;
            default: failed.push_back(level.get()); break;
        }
    }
    FolderProblems leftovers;
    if (failed.empty()) leftovers = RemoveLevelsAfter(clipFolder, count, manifest);
    try {
        manifest.Write(clipFolder);
    } catch (const std::exception& e) {
        Say(out, fmt::format("warning: cannot write the manifest: {}; the next pull fetches every level again", e.what()));
    }
    lock.Release(true);
    fs::remove(staging, ec);  // only when empty: parts of failed levels stay for a resume

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const std::string& problem : leftovers) Say(out, "error: " + problem);
    if (!failed.empty()) {
        Say(out, fmt::format("{} of {} levels failed; their old clips (if any) were kept:", failed.size(), count));
        for (const LevelDownload* level : failed)
            Say(out, fmt::format("  level {}: {} ({})", level->Level(), level->Failure(),
                                 Engine::WebUrl::Printable(level->Link())));
        return Failure;
    }
    Say(out, fmt::format("all {} levels in place in {} ({} fetched, {} unchanged; {} transferred in {:.1f} s)", count,
                         clipFolder.string(), fetched, count - fetched, PullProgress::Bytes(transferred), seconds));
    return leftovers.empty() ? Success : Failure;
}

}  // namespace App::Content
