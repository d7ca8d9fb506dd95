/*
 * Runs one pull from its options to an exit code. It settles the settings and the target folder,
 * takes the folder's lock, fetches the list of links, then drives one LevelDownload a link from
 * inside the engine's frame loop. New clips gather in the staging folder and reach the clip folder
 * only in PlaceLevels, after the downloads have ended and any conforming is done, so a stop before
 * that leaves the clips alone. The manifest read after the list tells which clips are already
 * known; placement gets it too, and it is written back afterwards.
 */
#include "app/content/PullCommand.h"

#include "app/content/ClipChecks.h"
#include "app/content/ClipFolder.h"
#include "app/content/ClipVerdict.h"
#include "app/content/ContentEngine.h"
#include "app/content/LevelDownload.h"
#include "app/content/PlaceLevels.h"
#include "app/content/PullConform.h"
#include "app/content/PullManifest.h"
#include "app/content/PullProgress.h"
#include "app/content/Say.h"
#include "engine/core/FileLock.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/video/DecoderThreads.h"
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace App::Content {
namespace {

namespace fs = std::filesystem;
using Scripts::Utilities::LoaderUtility;
using Result = LevelDownload::Result;

constexpr const char* StagingFolder = ".pull";
// Between two frames while transfers run; short, so that a finished check is seen at once.
constexpr double FrameWaitSeconds = 0.01;

// Only one pull fills a folder at a time. The lock goes with the process; its file and the
// staging folder, when empty, go with the pull on every way out.
class PullLock {
public:
    explicit PullLock(const fs::path& staging) : _staging(staging), _lock(staging / "lock") {}
    ~PullLock() {
        // The order matters: the lock file lies inside the staging folder, which could not be
        // removed as empty while that file is still there.
        _lock.Release(true);
        std::error_code ec;
        fs::remove(_staging, ec);  // only when empty: parts and held-back clips stay for the next pull
    }
    // A copy would release the lock and remove the folder a second time when destroyed.
    PullLock(const PullLock&) = delete;
    PullLock& operator=(const PullLock&) = delete;
    bool Held() const { return _lock.Held(); }

private:
    fs::path _staging;
    Engine::FileLock _lock;
};

// What the manifest knows of a level, if its clip is still in the folder as recorded.
std::optional<ManifestEntry> KnownClip(const PullManifest& manifest, int level, const std::string& link,
                                       const fs::path& clipFolder) {
    // A clip counts as known only if the list still gives the same link and the file still has the
    // recorded size. The content is not hashed again here. The entry is returned as a copy, so
    // later changes to the manifest do not reach it.
    const ManifestEntry* entry = manifest.Find(level);
    if (!entry || entry->link != link) return std::nullopt;
    std::error_code ec;
    // FolderSize covers conformed clips: for a download of 5,000,000 bytes conformed to 3,200,000,
    // the file must have 3,200,000. On an error file_size returns the largest value, which a
    // manifest may also hold as a size, so ec is tested as well.
    if (fs::file_size(clipFolder / LevelFileName(level), ec) != entry->FolderSize() || ec) return std::nullopt;
    return *entry;
}

// The links of the level list, through the game's loader; nothing when it failed, with
// `why` taken from the loader's own log line (which names the address it fetched).
std::optional<std::vector<std::string>> FetchList(ContentEngine& engine, const std::atomic<bool>& stop,
                                                  std::string& why) {
    // Set up before the loader starts, so that the lines it logs while fetching are captured.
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
    // Ends on either callback or on stop. Only the success callback fills links, so a failure and
    // a stop both return nothing, and the caller has to look at stop to tell them apart.
    engine.RunUntil([&] { return done || stop; }, 0.05);
    // Later lines overwrite earlier ones, so why ends as the last line above Info level. It may be
    // set after a success too; RunPull reads it only when there are no links.
    for (const Engine::LogLine& line : said.Lines())
        if (line.level != Engine::LogLevel::Info) why = line.text;
    return links;
}

// Why the settings file cannot be read, before the loader tries; empty when it can.
std::string ConfigProblem(const fs::path& config) {
    std::error_code ec;
    // This follows symbolic links: a link to a regular file passes, while a directory gets the
    // second message.
    const fs::file_status status = fs::status(config, ec);
    if (!fs::exists(status)) return fmt::format("--config {}: no such file", config.string());
    if (!fs::is_regular_file(status)) return fmt::format("--config {}: not a regular file", config.string());
    return {};
}

// Sorts the levels into those waiting, fully fetched and checked, and those with only some bytes;
// a level with neither is not mentioned. Each group adds its own clause, so either may be absent.
// After a stop during the transfers it is called once the levels have settled, because it reads
// their state.
void SayStopped(std::FILE* out, const fs::path& clipFolder, const std::vector<std::unique_ptr<LevelDownload>>& levels) {
    std::vector<int> waiting, partial;
    for (const auto& level : levels) {
        if (level->Waiting()) waiting.push_back(level->Level());
        else if (level->BytesDone() > 0) partial.push_back(level->Level());
    }
    std::string next;
    if (!waiting.empty())
        next += fmt::format(
            "; the next pull puts {} (fetched and checked, kept in {}) in place after asking the "
            "server whether they changed",
            LevelList(waiting), (clipFolder / StagingFolder).string());
    if (!partial.empty()) next += fmt::format("; it goes on with {} where this pull stopped", LevelList(partial));
    Say(out, fmt::format("pull: stopped; {} was not changed{}", clipFolder.string(), next));
}

void SayPlacement(std::FILE* out, const fs::path& clipFolder, const Placement& placement, int count) {
    Say(out, fmt::format("{} of {} failed:", Counted(placement.failures.size(), "level"), count));
    for (const std::string& failure : placement.failures) Say(out, fmt::format("  {}", failure));
    Say(out, fmt::format("in place in {}: {}", clipFolder.string(),
                         placement.inPlace.empty() ? "no level" : LevelList(placement.inPlace)));
    if (!placement.keptOld.empty()) Say(out, fmt::format("{} kept the older clip", LevelList(placement.keptOld)));
    if (placement.gap > 0 && !placement.waiting.empty())
        Say(out, fmt::format("level {} has no older clip, so {} wait in {} (checked) for the next pull; until then the "
                             "game plays levels 1 to {}",
                             placement.gap, LevelList(placement.waiting), (clipFolder / StagingFolder).string(),
                             placement.gap - 1));
}

}  // namespace

// Each early return gives Failure or, after a stop, Interrupted. Once placement begins, stop is no
// longer read here, so the remaining steps run to their end. Locals are destroyed in reverse
// order: the downloads and checks are gone before the lock is released and the staging folder
// removed.
int RunPull(const PullOptions& options, std::FILE* out, bool terminal, const std::atomic<bool>& stop) {
    std::error_code ec;
    const fs::path into = options.into.empty() ? GamePlaysFolder() : options.into;
    if (!options.config.empty())
        if (const std::string problem = ConfigProblem(options.config); !problem.empty()) {
            Say(out, fmt::format("pull: {}", problem));
            return Failure;
        }
    ContentEngine engine(GamePlaysFolder());
    if (!options.config.empty()) Scripts::Config::ConfigDocument::UseFile(options.config);
    // Asked after UseFile, so that it judges the file given with --config; without that option it
    // still runs, on the settings in use.
    if (const std::string problem = Scripts::Config::ConfigDocument::Problem(); !problem.empty()) {
        Say(out, "pull: " + problem);
        return Failure;
    }
    LoaderUtility::SetBalanceFolder(into / ClipFolderName);
    // Read back from the loader, so that the pull fills the same folder the loader reports.
    const fs::path clipFolder = LoaderUtility::BalanceFolder();
    const fs::path staging = clipFolder / StagingFolder;
    fs::create_directories(staging, ec);  // --into too, as mkdir -p would
    if (ec) {
        Say(out, fmt::format("pull: cannot make {}: {}", staging.string(), ec.message()));
        return Failure;
    }
    // Needs the staging folder, where its file lives, and comes before the manifest is read, so
    // that no other pull can change the manifest between this read and the write at the end.
    PullLock lock(staging);
    if (!lock.Held()) {
        Say(out, fmt::format("pull: another pull is filling {}", clipFolder.string()));
        return Failure;
    }

    const auto started = std::chrono::steady_clock::now();
    std::string why;
    std::optional<std::vector<std::string>> links = FetchList(engine, stop, why);
    // Tested before links: a stop also leaves links empty and would otherwise be reported as a
    // failed fetch.
    if (stop) {
        Say(out, "pull: stopped; nothing was changed");
        return Interrupted;
    }
    if (!links) {
        Say(out, fmt::format("pull: the level list could not be fetched: {}; nothing was changed",
                             why.empty() ? "no reason given" : why));
        return Failure;
    }

    std::string manifestProblem;
    // A damaged manifest is only a warning. It comes back empty, so KnownClip then finds nothing
    // for any level.
    PullManifest manifest = PullManifest::Read(clipFolder, manifestProblem);
    if (!manifestProblem.empty()) Say(out, "warning: " + manifestProblem);

    const int count = static_cast<int>(links->size());
    // The checks hash and decode on the cores this process may run on, beside the
    // transfers; each one finished wakes the frame loop, which may be waiting for it.
    Engine::HttpClient& http = Engine::HttpClient::Of(engine.Runtime());
    // One to eight checks: 4 cores give 4, 16 give 8. The callback uses the engine's HTTP client,
    // so the engine must outlive the checks, as its earlier declaration ensures.
    ClipChecks checks(std::clamp(Engine::DecoderThreads::AvailableCores(), 1, 8), [&http] { http.Wake(); });
    PullShared shared{checks, LoaderUtility::VideoStallSeconds, {}};
    std::vector<std::unique_ptr<LevelDownload>> levels;
    for (int level = 1; level <= count; ++level) {
        // Levels count from 1 and links from 0: level 3 takes links[2].
        const std::string& link = (*links)[level - 1];
        levels.push_back(std::make_unique<LevelDownload>(level, link, KnownClip(manifest, level, link, clipFolder),
                                                         staging, shared));
    }
    Say(out, fmt::format("{} in the list; filling {}", Counted(count, "level"), clipFolder.string()));

    PullProgress progress(out, terminal, count);
    size_t next = 0;
    std::vector<LevelDownload*> running;
    engine.RunUntil(
        [&] {
            // Finished levels are reported and dropped first, so that their slots are free below
            // and the progress does not count their bytes twice.
            for (auto it = running.begin(); it != running.end();) {
                if ((*it)->State() == Result::Running) {
                    ++it;
                    continue;
                }
                progress.Finished(**it);
                it = running.erase(it);
            }
            // A slot is a transfer; the checks of finished transfers run beside them.
            const auto transfers = std::count_if(running.begin(), running.end(),
                                                 [](const LevelDownload* level) { return level->Transferring(); });
            // With 4 jobs, 3 levels transferring and 2 being checked, one more level starts, and
            // running then holds 6. Levels start in list order and next only grows, so none starts
            // twice.
            for (auto free = options.jobs - transfers; !stop && free > 0 && next < levels.size(); --free) {
                LevelDownload* level = levels[next++].get();
                running.push_back(level);
                engine.Start(level->Run());
            }
            for (LevelDownload* level : running) level->KeepResumable();
            // Levels are appended in ascending order and erasing keeps that order, so the bars
            // stay sorted by level.
            progress.Update({running.begin(), running.end()});
            // An empty running list here, after the refill, means that no level is left to start.
            // An empty level list ends the loop on its first pass.
            return stop || running.empty();
        },
        FrameWaitSeconds);
    progress.Close();
    if (stop) {
        // Two passes: each level is told to stop before the first one is settled. Levels that had
        // not started yet are included.
        for (auto& level : levels) level->Stop();
        for (auto& level : levels) level->Settle();
        SayStopped(out, clipFolder, levels);
        return Interrupted;
    }

    ConformedLevels conformed;
    if (options.conform) {
        std::map<int, fs::path> sources;
        for (const auto& level : levels) {
            // A fetched clip is conformed from its staged file. An unchanged one is conformed from
            // the clip folder, but only while its record has no placedSize; a nonzero placedSize
            // means the clip there is already a conformed one.
            if (level->State() == Result::Fetched) sources[level->Level()] = level->StagedFile();
            if (level->State() == Result::Unchanged && !RecordOf(*level, manifest).placedSize)
                sources[level->Level()] = clipFolder / LevelFileName(level->Level());
        }
        if (!ConformLevels(sources, staging, options.conformSettings, out, terminal, stop, conformed)) {
            SayStopped(out, clipFolder, levels);
            return Interrupted;
        }
    }

    // Every clip is checked: only now does the folder change, one whole file at a time.
    const Placement placement = PlaceLevels(levels, clipFolder, manifest, conformed);
    for (const auto& [level, file] : conformed.files) fs::remove(file, ec);  // those of levels held back
    FolderProblems leftovers;
    // Levels past the end of the list are dealt with only after a placement without failures. With
    // 10 links, count is 10 and the clean-up concerns level 11 onwards.
    if (placement.failures.empty()) leftovers = RemoveLevelsAfter(clipFolder, count, manifest);
    try {
        // Written after failed placements too, so that the record covers the levels that did get
        // in place. A failed write gives a warning and does not change the exit code.
        manifest.Write(clipFolder);
    } catch (const std::exception& e) {
        Say(out,
            fmt::format("warning: cannot write the manifest: {}; the next pull fetches every level again", e.what()));
    }

    std::uint64_t transferred = 0;
    for (const auto& level : levels) {
        // Counts the bytes of failed and unchanged levels too, so the total is what was
        // transferred, not the size of the new clips.
        transferred += level->BytesTransferred();
        // A conformed clip is not the one that was probed.
        if (level->State() == Result::Fetched && !conformed.files.contains(level->Level()))
            for (const std::string& warning : JudgeClip(level->Probe()).warnings)
                Say(out, fmt::format("warning: level {}: {}", level->Level(), warning));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const std::string& problem : leftovers) Say(out, "error: " + problem);
    const std::string totals = fmt::format("{} transferred; took {:.1f} s", PullProgress::Bytes(transferred), seconds);
    if (!placement.failures.empty()) {
        SayPlacement(out, clipFolder, placement, count);
        Say(out, totals);
        return Failure;
    }
    // No level failed here, so those not fetched were unchanged: 10 levels with 3 fetched leave 7.
    Say(out, fmt::format("all {} in place in {} ({} fetched, {} unchanged; {})", Counted(count, "level"),
                         clipFolder.string(), placement.fetched, count - placement.fetched, totals));
    // Problems while removing extra levels make the pull fail even though the listed levels are
    // all in place.
    return leftovers.empty() ? Success : Failure;
}

}  // namespace App::Content
