#pragma once
// Helpers for benchmarks that run whole processes side by side: a child process and its
// cost, and the summary of paired runs (the k-th run of ours against the k-th of the anchor).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Bench {

struct ChildCost {
    double cpuSeconds;   // user + system, its threads and waited-for children included
    double wallSeconds;
};

// Runs a command with its output thrown away and `env` set (an empty value unsets);
// nothing when it could not run or did not exit with 0.
inline std::optional<ChildCost> RunChild(const std::vector<std::string>& args,
                                         const std::map<std::string, std::string>& env = {}) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        for (const auto& [name, value] : env) value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return ChildCost{seconds(usage.ru_utime) + seconds(usage.ru_stime),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Figures of each run, by name, and their paired ratios.
class Runs {
public:
    void Add(const std::string& name, double figure) { _figures[name].push_back(figure); }

    void PrintRatio(const std::string& ours, const std::string& anchor, const char* unit, const char* goal) {
        const auto& a = _figures[ours];
        const auto& b = _figures[anchor];
        const size_t n = std::min(a.size(), b.size());
        if (n == 0) return;
        std::vector<double> ratios;
        for (size_t k = 0; k < n; ++k) ratios.push_back(a[k] / b[k]);
        std::printf("  %-28s %.3f %s  vs %-18s %.3f %s  ratio median %.3f (%.3f-%.3f, %zu pairs; goal %s)\n",
                    ours.c_str(), Median(a), unit, anchor.c_str(), Median(b), unit, Median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                    n, goal);
    }

private:
    std::map<std::string, std::vector<double>> _figures;
};

}  // namespace Bench
