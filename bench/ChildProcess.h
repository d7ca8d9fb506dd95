#pragma once
// Running another program as a whole process, for benchmarks that measure a tool as it is
// shipped against an anchor tool doing the same work.
#include "tests/support/ChildProcess.h"

#include <map>
#include <string>
#include <vector>

namespace Bench {

using TestSupport::CpuSeconds;

struct ChildRun {
    bool succeeded = false;  // ran and exited with 0 within its time
    double cpuSeconds = 0;   // user + system
    double wallSeconds = 0;
    double peakMiB = 0;  // the child's largest resident set
    std::string output;  // standard output and error together, when kept
};

// Runs `args` (found on PATH) with `env` set (an empty value unsets the variable) and its
// output thrown away unless `keepOutput`, and waits for it; it is killed, and has not
// succeeded, when it runs longer than `timeoutSeconds`.
inline ChildRun RunChild(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                         double timeoutSeconds = 600, bool keepOutput = false) {
    using Child = TestSupport::ChildProcess;
    Child child(args, {env.begin(), env.end()}, keepOutput ? Child::Output::Kept : Child::Output::Discarded);
    const auto exitCode = child.Wait(timeoutSeconds);
    if (!exitCode) return {};
    return {.succeeded = *exitCode == 0,
            .cpuSeconds = child.CpuSeconds(),
            .wallSeconds = child.WallSeconds(),
            .peakMiB = child.PeakMiB(),
            .output = child.Output()};
}

}  // namespace Bench
