/*
 * Decides whether a folder of level clips can be played and prints why not. The path is first
 * resolved to a resource root; then every clip is probed and judged by itself, and the set as a
 * whole for loudness, numbering and file names. Findings gather in two lists that are printed
 * below the table, and the error list alone sets the exit code. Last, the game's own balance
 * service loads the same root, so a folder it refuses fails even when the checks here found
 * nothing.
 */
#include "app/content/CheckCommand.h"

#include "app/content/ClipFolder.h"
#include "app/content/ClipVerdict.h"
#include "app/content/ContentEngine.h"
#include "app/content/PullCommand.h"
#include "app/content/Say.h"
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"

#include <fmt/format.h>

#include <optional>

namespace App::Content {
namespace {

// The resource folder whose "Balance" folder `dir` names: `dir` itself when it holds one,
// its parent when it is one.
std::optional<std::filesystem::path> ResourceRootOf(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir / ClipFolderName, ec)) return dir;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, ec).lexically_normal();
    // A trailing slash leaves the normalized path without a file name: "content/Balance/" has to
    // become "content/Balance" before its last part can be compared, and the root is then
    // "content".
    const std::filesystem::path named = absolute.has_filename() ? absolute : absolute.parent_path();
    if (named.filename() == ClipFolderName && std::filesystem::is_directory(named, ec)) return named.parent_path();
    return std::nullopt;
}

// What the game itself says at start-up about the folder; empty when it loads.
std::string GameVerdict(const std::filesystem::path& root) {
    // Constructed outside the try, so an engine that cannot start is not reported as a fault of
    // the folder. The service lives inside it and is gone before the engine ends.
    ContentEngine engine(root);
    try {
        Scripts::Infrastructure::Services::Balance::OfflineBalanceService service;
        service.Load();
        if (service.LevelsCount() == 0) return "the folder holds no clip";
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

int RunCheck(const CheckOptions& options, std::FILE* out) {
    const std::filesystem::path dir = options.dir.empty() ? GamePlaysFolder() : options.dir;
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        Say(out, fmt::format("check: {} does not exist", dir.string()));
        return Failure;
    }
    const std::optional<std::filesystem::path> root = ResourceRootOf(dir);
    if (!root) {
        Say(out, fmt::format("check: {} is not a clip folder: it holds no {} folder and is not one", dir.string(),
                             ClipFolderName));
        return Failure;
    }
    const std::filesystem::path clipFolder = *root / ClipFolderName;
    const ClipFiles clips = ListClips(clipFolder);
    // Misnamed clips count too, because the game counts them: Level_1, Level_2 and intro.mp4 make
    // 3, so level 3 is reported missing and intro.mp4 misnamed.
    const int count = static_cast<int>(clips.levels.size() + clips.others.size());
    Say(out, fmt::format("{}: {}", clipFolder.string(), Counted(count, "clip")));

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    Say(out, TableHeading());
    Engine::ClipProbe::Prober prober;
    std::vector<std::pair<std::string, MeasuredSound>> sounds;
    const auto probeRow = [&](const std::string& label, const std::filesystem::path& file) {
        const Engine::ClipProbe::Result probe = prober.Run(file);
        ClipVerdict verdict = JudgeClip(probe);
        // The reference points into the vector and holds only until the next row is added.
        const MeasuredSound& sound =
            sounds.emplace_back(file.filename().string(), MeasuredSound::Of(file, probe, verdict)).second;
        Say(out, TableRow(label, file.filename().string(), probe, sound));
        for (const std::string& error : verdict.errors)
            errors.push_back(fmt::format("{}: {}", file.filename().string(), error));
        for (const std::string& warning : verdict.warnings)
            warnings.push_back(fmt::format("{}: {}", file.filename().string(), warning));
    };
    for (const auto& [level, file] : clips.levels) probeRow(std::to_string(level), file);
    for (const auto& file : clips.others) probeRow("-", file);
    // Runs after all rows, since it judges the clips' sounds together.
    for (std::string& warning : JudgeLoudness(sounds)) warnings.push_back(std::move(warning));

    // A gap shows up as a missing number within the count: Level_1, Level_2 and Level_5 make 3,
    // and level 3 is reported. An empty folder passes this loop and is left to GameVerdict.
    for (int level = 1; level <= count; ++level)
        if (!clips.levels.contains(level))
            errors.push_back(fmt::format("Level {0} balance not found: no {1}", level, LevelFileName(level)));
    for (const auto& file : clips.others)
        errors.push_back(
            fmt::format("{} is not named Level_N.mp4, but the game counts it as a level", file.filename().string()));
    // The game's own reading of the folder has the last word.
    if (const std::string verdict = GameVerdict(*root); !verdict.empty())
        errors.push_back("the game stops at start-up: " + verdict);

    for (const std::string& warning : warnings) Say(out, "warning: " + warning);
    for (const std::string& error : errors) Say(out, "error: " + error);
    if (!errors.empty()) {
        Say(out, fmt::format("{}: the game cannot play this folder", Counted(errors.size(), "error")));
        return Failure;
    }
    Say(out, fmt::format("all {} can be played ({})", Counted(count, "level"), Counted(warnings.size(), "warning")));
    return Success;
}

}  // namespace App::Content
