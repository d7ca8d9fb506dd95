/*
 * Runs conform jobs on worker threads while the calling thread polls them and prints. Workers draw
 * jobs from a shared counter, and each job is run by one worker. A job's report, failure and time
 * are plain fields: the worker writes them before it stores the end state, and the polling thread
 * reads them after seeing that state. The release store and acquire load on the state make this
 * order hold between threads.
 */
#include "app/content/ConformJob.h"

#include "app/content/ConformProgress.h"
#include "app/content/LibAv.h"
#include "app/content/PullProgress.h"

extern "C" {
#include <libavutil/cpu.h>
}

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace App::Content {
namespace {

// Plain ticks, so that a start time fits in an atomic integer; Seconds converts a difference of
// two.
std::int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }
double Seconds(std::int64_t ticks) {
    return std::chrono::duration<double>(std::chrono::steady_clock::duration(ticks)).count();
}

// Four significant digits: 30000/1001 reads "29.97 fps" and 30/1 reads "30 fps".
std::string Rate(int num, int den) { return fmt::format("{:.4g} fps", double(num) / den); }

std::string SoundSummary(const ConformReport& report, const ConformSettings& settings) {
    // Comes first because the loudness is empty in this case too, and the next line would call it
    // "no sound".
    if (report.silenceAdded) return "silence added";
    if (!report.loudness) return "no sound";
    if (report.loudness->Silent()) return "silent sound kept";
    // The word carries the sign, so a gain of -3.2 reads "lowered 3.2 dB". The closing figure is
    // the target from the settings, not a measurement of the result.
    return fmt::format("sound {:.1f} LUFS {} {:.1f} dB to {:.0f} LUFS{}", report.loudness->integrated,
                       report.sound.gainDb >= 0 ? "raised" : "lowered", std::abs(report.sound.gainDb),
                       settings.loudness, report.sound.limited ? ", peaks limited" : "");
}

// The line of a finished clip: what it was and what it became.
std::string Summary(const ConformJob& job, const ConformSettings& settings) {
    const ConformReport& report = job.report;
    const SourcePicture& source = report.source;
    const bool sideways = source.rotation == 90 || source.rotation == 270;
    return fmt::format("{}: {} x {}{} at {} -> {} x {} at {}; {}; {} in {:.1f} s", job.target.filename().string(),
                       sideways ? source.height : source.width, sideways ? source.width : source.height,
                       source.rotation ? fmt::format(" (stored turned by {})", source.rotation) : "",
                       source.rateNum > 0 ? Rate(source.rateNum, source.rateDen) : "an unknown rate",
                       report.picture.width, report.picture.height,
                       Rate(report.picture.rateNum, report.picture.rateDen), SoundSummary(report, settings),
                       PullProgress::Bytes(report.bytes), job.seconds);
}

}  // namespace

void ConformJob::Run(const ConformSettings& settings, const std::atomic<bool>& stop) {
    // Set before the state becomes Running, so that SecondsRunning finds a valid start as soon as
    // it sees that state.
    _startedAt = Now();
    _state.store(State::Running, std::memory_order_release);
    State end = State::Done;
    try {
        report = ConformClip(source, target, settings, &stop, &_done);
    } catch (const LibAv::Cancelled&) {
        // Caught apart from the other exceptions, so a stop is not counted as a failure and leaves
        // `failure` empty.
        end = State::Cancelled;
    } catch (const std::exception& e) {
        failure = e.what();
        end = State::Failed;
    }
    seconds = Seconds(Now() - _startedAt);
    // Must stay last: once this is visible, the polling thread may read the fields written above.
    _state.store(end, std::memory_order_release);
}

double ConformJob::SecondsRunning() const { return Current() == State::Running ? Seconds(Now() - _startedAt) : 0; }

int ConformParallel(int requested, size_t clips) {
    const int cores = std::max(1, av_cpu_count());
    // With 8 processors, 0 requested and 3 clips this gives 3; 16 requested for 20 clips gives 16.
    // It is at least 1, even without clips.
    return std::max(1, std::min(static_cast<int>(clips), requested > 0 ? requested : cores));
}

void RunConformJobs(const std::vector<std::unique_ptr<ConformJob>>& jobs, int parallel, const ConformSettings& options,
                    std::FILE* out, bool terminal, const std::atomic<bool>& stop) {
    ConformSettings settings = options;
    // One clip alone has every processor; several share them.
    settings.threads = parallel == 1 ? 0 : std::max(1, av_cpu_count() / parallel);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < parallel; ++i)
        workers.emplace_back([&] {
            // The increment is atomic, so no two workers get the same index. `stop` is tested
            // before an index is drawn, and an index past the end finishes the worker.
            for (size_t index; !stop && (index = next++) < jobs.size();) jobs[index]->Run(settings, stop);
        });
    ConformProgress progress(out, terminal);
    std::vector<bool> reported(jobs.size(), false);
    for (size_t finished = 0;;) {
        size_t running = 0;
        for (size_t i = 0; i < jobs.size(); ++i) {
            const ConformJob::State state = jobs[i]->Current();
            running += state == ConformJob::State::Running;
            // Each job is reported once, on the first poll that finds it ended. A cancelled one
            // counts as finished but prints no line.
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
    // The workers use this function's local variables by reference, so they must be joined before
    // it returns.
    for (std::thread& worker : workers) worker.join();
    progress.Close();
}

}  // namespace App::Content
