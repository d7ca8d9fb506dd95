// Start-up against the length of the level list, whole process against whole process: the
// shipped program, headless with --fast, from start to one second of game time into level 1
// (past its `ready`) and out, with 5 packed levels against the same program with 1,000
// and 10,000 (the extra levels hard links to level 2's clip, so the folder takes no room).
// The anchor is the run with 5 levels: what is left over it is what the list costs.
//
// Run pinned to a few cores, with repetitions interleaved, e.g.
//   taskset -c 0-3 bench_startup --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "bench/ChildProcess.h"
#include "bench/PairedRuns.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path g_folder;
Bench::Runs g_wall;  // wall seconds of each run, by benchmark

fs::path ResourcesWith(int levels) {
    const fs::path resources = g_folder / ("resources_" + std::to_string(levels));
    fs::copy(VL_RESOURCES_DIR, resources, fs::copy_options::recursive);
    const fs::path balance = resources / "Balance";
    for (int level = 6; level <= levels; ++level)
        fs::create_hard_link(balance / "Level_2.mp4", balance / ("Level_" + std::to_string(level) + ".mp4"));
    return resources;
}

void Run(benchmark::State& state, const std::string& name, int levels) {
    static std::map<int, fs::path> resources;
    if (!resources.count(levels)) resources[levels] = ResourcesWith(levels);
    for (auto _ : state) {
        const fs::path data = g_folder / "data";
        fs::remove_all(data);
        const Bench::ChildRun run =
            Bench::RunChild({VL_PROGRAM, "--build-type", "GetVideosFromResources", "--headless", "--fast",
                             "--quit-after", "1", "--ad-fill-chance", "0", "--resources", resources[levels].string()},
                            {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_DATA_HOME", data.string()}});
        if (!run.succeeded) {
            state.SkipWithError("the program failed");
            return;
        }
        g_wall.Add(name, run.wallSeconds);
        state.SetIterationTime(run.wallSeconds);
    }
}

void BM_Startup_5Levels(benchmark::State& state) { Run(state, "5 levels", 5); }
void BM_Startup_1000Levels(benchmark::State& state) { Run(state, "1,000 levels", 1000); }
void BM_Startup_10000Levels(benchmark::State& state) { Run(state, "10,000 levels", 10000); }

BENCHMARK(BM_Startup_5Levels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_1000Levels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_10000Levels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_folder = fs::temp_directory_path() / ("vl-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nWhole process, start to 1 s of game time into level 1 (wall seconds), against 5 levels:\n");
    g_wall.PrintRatio("1,000 levels", "5 levels", "s", "<= 1.2");
    g_wall.PrintRatio("10,000 levels", "5 levels", "s", "<= 1.2");
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    return 0;
}
