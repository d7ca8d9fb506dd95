#pragma once
#include "app/content/ConformClip.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace App::Content {

// One clip of a conform run: made on a worker thread, watched from the main thread.
class ConformJob {
public:
    enum class State {
        Waiting,
        Running,
        Done,
        Failed,
        Cancelled
    };

    ConformJob(std::filesystem::path source, std::filesystem::path target)
        : source(std::move(source)), target(std::move(target)) {}

    // Conforms the clip (see ConformClip). Worker thread; once.
    void Run(const ConformSettings& settings, const std::atomic<bool>& stop);

    State Current() const { return _state.load(std::memory_order_acquire); }
    // The fraction done while it runs.
    double Fraction() const { return _done.load(std::memory_order_relaxed); }
    double SecondsRunning() const;

    const std::filesystem::path source;
    const std::filesystem::path target;
    // Set before the state becomes Done or Failed, and read only after.
    ConformReport report;
    std::string failure;
    double seconds = 0;  // from start to end

private:
    std::atomic<State> _state{State::Waiting};
    std::atomic<double> _done{0};
    std::atomic<std::int64_t> _startedAt{0};  // steady clock, nanoseconds
};

// Clips at a time for `requested` (0: one a processor this process may use), no more than `clips`.
int ConformParallel(int requested, size_t clips);

// Runs `jobs` on `parallel` worker threads, each clip with its share of the processors,
// showing progress on `out` (bars when `terminal`) and one line a finished clip. Returns
// once every job has ended, or within a second after `stop` (no clip starts after it).
void RunConformJobs(const std::vector<std::unique_ptr<ConformJob>>& jobs, int parallel, const ConformSettings& settings,
                    std::FILE* out, bool terminal, const std::atomic<bool>& stop);

}  // namespace App::Content
