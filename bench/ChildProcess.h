#pragma once
// Running another program as a whole process, for benchmarks that measure a tool as it is
// shipped against an anchor tool doing the same work.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace Bench {

// User + system seconds of a resource usage record.
inline double CpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

struct ChildRun {
    bool succeeded = false;  // ran and exited with 0
    double cpuSeconds = 0;   // user + system
    double wallSeconds = 0;
};

// Runs `args` (found on PATH) with its output thrown away and `env` set (an empty value
// unsets the variable), and waits for it.
inline ChildRun RunChild(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        for (const auto& [name, value] : env) value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ChildRun run;
    if (wait4(pid, &status, 0, &usage) < 0) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = CpuSeconds(usage);
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace Bench
