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
};

// Runs `args` (found on PATH) with its output thrown away and `env` set (an empty value
// unsets the variable), and waits for it; it is killed, and has not succeeded, when it
// runs longer than `timeoutSeconds`.
inline ChildRun RunChild(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                         double timeoutSeconds = 600) {
    TestSupport::ChildProcess child(args, {env.begin(), env.end()}, TestSupport::ChildProcess::Output::Discarded);
    const auto exitCode = child.Wait(timeoutSeconds);
    if (!exitCode) return {};
    return {.succeeded = *exitCode == 0,
            .cpuSeconds = child.CpuSeconds(),
            .wallSeconds = child.WallSeconds(),
            .peakMiB = child.PeakMiB()};
}

}  // namespace Bench
