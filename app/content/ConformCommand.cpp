#include "app/content/ConformCommand.h"

#include "app/content/ClipFolder.h"
#include "app/content/ConformClip.h"
#include "app/content/ConformJob.h"
#include "app/content/ConformProgress.h"
#include "app/ExitCodes.h"
#include "app/content/PullProgress.h"
#include "app/content/Say.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace App::Content {
namespace {

namespace fs = std::filesystem;

// The containers the game's video code opens.
const std::set<std::string> ClipExtensions = {".mp4", ".mov", ".m4v", ".3gp"};

// The clips an argument names: the file itself, or the clips directly inside a folder.
std::vector<fs::path> ClipsOf(const fs::path& input, std::string& problem) {
    std::error_code ec;
    if (fs::is_regular_file(input, ec)) return {input};
    if (!fs::is_directory(input, ec)) {
        problem = fmt::format("{}: no such clip or folder", input.string());
        return {};
    }
    std::vector<fs::path> clips;
    for (const auto& entry : fs::directory_iterator(input, ec)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file(ec) && ClipExtensions.contains(extension)) clips.push_back(entry.path());
    }
    std::sort(clips.begin(), clips.end());
    if (clips.empty()) problem = fmt::format("{}: the folder holds no clip (.mp4, .mov, .m4v, .3gp)", input.string());
    return clips;
}

std::string Rate(int num, int den) { return fmt::format("{:.4g} fps", double(num) / den); }

std::string SoundSummary(const ConformReport& report, const ConformSettings& settings) {
    if (report.silenceAdded) return "silence added";
    if (!report.loudness) return "no sound";
    if (report.loudness->Silent()) return "silent sound kept";
    return fmt::format("sound {:.1f} LUFS {} {:.1f} dB to {:.0f} LUFS{}", report.loudness->integrated,
                       report.gainDb >= 0 ? "raised" : "lowered", std::abs(report.gainDb), settings.loudness,
                       report.limited ? ", peaks limited" : "");
}

std::string Summary(const ConformJob& job, const ConformSettings& settings) {
    const ConformReport& report = job.report;
    const SourcePicture& source = report.source;
    const bool sideways = source.rotation == 90 || source.rotation == 270;
    return fmt::format("{}: {} x {}{} at {} -> {} x {} at {}; {}; {} in {:.1f} s", job.target.filename().string(),
                       sideways ? source.height : source.width, sideways ? source.width : source.height,
                       source.rotation ? fmt::format(" (stored turned by {})", source.rotation) : "",
                       source.rateNum > 0 ? Rate(source.rateNum, source.rateDen) : "an unknown rate", report.picture.width,
                       report.picture.height, Rate(report.picture.rateNum, report.picture.rateDen),
                       SoundSummary(report, settings), PullProgress::Bytes(report.bytes), job.seconds);
}

}  // namespace

int RunConform(const ConformOptions& options, std::FILE* out, bool terminal, const std::atomic<bool>& stop) {
    std::vector<std::string> problems;
    std::vector<fs::path> sources;
    for (const fs::path& input : options.inputs) {
        std::string problem;
        for (fs::path& clip : ClipsOf(input, problem)) sources.push_back(std::move(clip));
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
        if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) {
            problems.push_back(fmt::format("{}: its result would replace it; conform into another folder",
                                           source.string()));
            continue;
        }
        const auto [seen, added] = sourceOf.emplace(target.lexically_normal(), source);
        if (!added) {
            problems.push_back(fmt::format("{} and {} would both become {}", seen->second.string(), source.string(),
                                           target.string()));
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

    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int parallel = std::min(static_cast<int>(jobs.size()), options.jobs > 0 ? options.jobs : cores);
    ConformSettings settings = options.settings;
    // One clip alone has every processor; several share them.
    settings.threads = parallel == 1 ? 0 : std::max(1, cores / parallel);
    Say(out, fmt::format("conforming {} clips into {}, {} at a time", jobs.size(), options.into.string(), parallel));

    const auto started = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < parallel; ++i)
        workers.emplace_back([&] {
            for (size_t index; !stop && (index = next++) < jobs.size();) jobs[index]->Run(settings, stop);
        });
    ConformProgress progress(out, terminal);
    std::vector<bool> reported(jobs.size(), false);
    for (size_t finished = 0;;) {
        size_t running = 0;
        for (size_t i = 0; i < jobs.size(); ++i) {
            const ConformJob::State state = jobs[i]->Current();
            running += state == ConformJob::State::Running;
            if (reported[i] || state == ConformJob::State::Waiting || state == ConformJob::State::Running) continue;
            reported[i] = true;
            ++finished;
            if (state == ConformJob::State::Done) progress.Say(Summary(*jobs[i], settings));
            if (state == ConformJob::State::Failed)
                progress.Say(fmt::format("{}: failed: {}", jobs[i]->source.string(), jobs[i]->failure));
        }
        // After a stop no clip starts, and the running ones end within a frame.
        if (finished == jobs.size() || (stop && running == 0)) break;
        progress.Update(jobs, finished);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (std::thread& worker : workers) worker.join();
    progress.Close();
    if (stop) {
        Say(out, "conform: stopped; the clips finished so far are in place, the others were left as they were");
        return Interrupted;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<const ConformJob*> failed;
    for (const auto& job : jobs)
        if (job->Current() == ConformJob::State::Failed) failed.push_back(job.get());
    const fs::path into = options.into.lexically_normal();
    if ((into.has_filename() ? into : into.parent_path()).filename() == ClipFolderName)
        for (const fs::path& other : ListClips(options.into).others)
            Say(out, fmt::format("warning: {} is not named Level_N.mp4, but the game counts every clip in the folder "
                                 "as a level",
                                 other.filename().string()));
    if (!failed.empty()) {
        Say(out, fmt::format("{} of {} clips failed; their old results (if any) were kept:", failed.size(), jobs.size()));
        for (const ConformJob* job : failed) Say(out, fmt::format("  {}: {}", job->source.string(), job->failure));
        return Failure;
    }
    Say(out, fmt::format("all {} clips conformed into {} in {:.1f} s", jobs.size(), options.into.string(), seconds));
    return Success;
}

}  // namespace App::Content
