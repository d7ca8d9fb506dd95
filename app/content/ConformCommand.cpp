/*
 * Carries out the conform command from its options to an exit code. The inputs are first expanded
 * into clips, and each clip is given a result path and a ConformJob. Problems are gathered along
 * the way, and a single one keeps every job from starting. RunConformJobs then does the work, and
 * the states it leaves in the jobs decide the closing report and the code returned.
 */
#include "app/content/ConformCommand.h"

#include "app/content/ClipFolder.h"
#include "app/content/ConformJob.h"
#include "app/ExitCodes.h"
#include "app/content/Say.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

namespace App::Content {
namespace {

namespace fs = std::filesystem;

// The containers the game's video code opens.
const std::set<std::string> ClipExtensions = {".mp4", ".mov", ".m4v", ".3gp"};

// The clips an argument names: the file itself, or the clips directly inside a folder.
std::vector<fs::path> ClipsOf(const fs::path& input, std::string& problem) {
    std::error_code ec;
    // A file named directly is taken whatever its extension; the list of extensions applies to
    // folders.
    if (fs::is_regular_file(input, ec)) return {input};
    if (!fs::is_directory(input, ec)) {
        problem = fmt::format("{}: no such clip or folder", input.string());
        return {};
    }
    std::vector<fs::path> clips;
    for (const auto& entry : fs::directory_iterator(input, ec)) {
        std::string extension = entry.path().extension().string();
        // Lower-cased so that "CLIP.MP4" matches as well.
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file(ec) && ClipExtensions.contains(extension)) clips.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting gives each run the same order. It goes by
    // characters: "Level_10.mp4" comes before "Level_2.mp4".
    std::sort(clips.begin(), clips.end());
    if (clips.empty()) problem = fmt::format("{}: the folder holds no clip (.mp4, .mov, .m4v, .3gp)", input.string());
    return clips;
}

}  // namespace

int RunConform(const ConformOptions& options, std::FILE* out, bool terminal, const std::atomic<bool>& stop) {
    std::vector<std::string> problems;
    std::vector<fs::path> sources;
    for (const fs::path& input : options.inputs) {
        std::string problem;
        for (fs::path& clip : ClipsOf(input, problem)) sources.push_back(std::move(clip));
        // Collected instead of returned at once, so that one run shows all the problems with its
        // inputs.
        if (!problem.empty()) problems.push_back(problem);
    }
    std::error_code ec;
    fs::create_directories(options.into, ec);
    if (ec) problems.push_back(fmt::format("cannot make {}: {}", options.into.string(), ec.message()));

    std::vector<std::unique_ptr<ConformJob>> jobs;
    std::map<fs::path, fs::path> sourceOf;  // by result
    for (const fs::path& source : sources) {
        fs::path target = options.into / source.filename();
        target.replace_extension(".mp4");
        // Compares the files themselves and not their paths, so a relative path or a link to the
        // source is recognised too. The existence test comes first because a target not yet made
        // has nothing to compare.
        if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) {
            problems.push_back(
                fmt::format("{}: its result would replace it; conform into another folder", source.string()));
            continue;
        }
        // The first source keeps the entry, and emplace hands it back so that the message can name
        // both. Level_1.mov and Level_1.mp4 clash here, as does one clip given twice.
        const auto [seen, added] = sourceOf.emplace(target.lexically_normal(), source);
        if (!added) {
            problems.push_back(
                fmt::format("{} and {} would both become {}", seen->second.string(), source.string(), target.string()));
            continue;
        }
        jobs.push_back(std::make_unique<ConformJob>(source, target));
    }
    if (!problems.empty() || jobs.empty()) {
        for (const std::string& problem : problems) Say(out, "conform: " + problem);
        if (problems.empty()) Say(out, "conform: no clip to conform");
        Say(out, "conform: nothing was changed");
        return Failure;
    }

    const auto started = std::chrono::steady_clock::now();
    const int parallel = ConformParallel(options.jobs, jobs.size());
    Say(out, fmt::format("conforming {} clips into {}, {} at a time", jobs.size(), options.into.string(), parallel));
    RunConformJobs(jobs, parallel, options.settings, out, terminal, stop);
    // Tested before the failures, so a stopped run returns Interrupted even if some clips had
    // failed.
    if (stop) {
        Say(out, "conform: stopped; the clips finished so far are in place, the others were left as they were");
        return Interrupted;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<const ConformJob*> failed;
    // The workers have been joined by now, so the jobs' states are final and their failure texts
    // can be read.
    for (const auto& job : jobs)
        if (job->Current() == ConformJob::State::Failed) failed.push_back(job.get());
    const fs::path into = options.into.lexically_normal();
    // A path ending in a slash has no file name of its own: for "out/clips/" the parent path
    // "out/clips" supplies "clips". The warning covers every oddly named clip in the folder,
    // including those from before this run.
    if ((into.has_filename() ? into : into.parent_path()).filename() == ClipFolderName)
        for (const fs::path& other : ListClips(options.into).others)
            Say(out, fmt::format("warning: {} is not named Level_N.mp4, but the game counts every clip in the folder "
                                 "as a level",
                                 other.filename().string()));
    if (!failed.empty()) {
        Say(out,
            fmt::format("{} of {} clips failed; their old results (if any) were kept:", failed.size(), jobs.size()));
        for (const ConformJob* job : failed) Say(out, fmt::format("  {}: {}", job->source.string(), job->failure));
        return Failure;
    }
    Say(out, fmt::format("all {} clips conformed into {} in {:.1f} s", jobs.size(), options.into.string(), seconds));
    return Success;
}

}  // namespace App::Content
