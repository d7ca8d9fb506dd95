#pragma once
// The summary of benchmarks run side by side: figures of each run by name, and the ratios of
// paired runs (the k-th run of ours against the k-th of the anchor).
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Bench {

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
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()), n,
                    goal);
    }

private:
    std::map<std::string, std::vector<double>> _figures;
};

}  // namespace Bench
