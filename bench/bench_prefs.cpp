// What a frame pays for saving preferences: the end-of-frame hook serialises the values
// and hands them to the writer thread; the disk is never waited for.
#include "engine/core/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() / ("vl-bench-prefs-" + std::to_string(::getpid())) / "prefs.json";
}

// A frame in which `keys` values changed, as the game's five keys or more.
void BM_FrameThatSaves(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);
    const auto file = BenchFile();
    {
        Engine::Preferences prefs(loop, file);
        const int keys = static_cast<int>(state.range(0));
        int n = 0;
        for (auto _ : state) {
            ++n;
            for (int k = 0; k < keys; ++k) prefs.SetInt("Key" + std::to_string(k), n);
            loop.RunFrame(1.0f / 60.0f);
        }
    }
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_FrameThatSaves)->Arg(5)->Arg(100);

void BM_FrameWithoutChanges(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);
    const auto file = BenchFile();
    {
        Engine::Preferences prefs(loop, file);
        for (auto _ : state) loop.RunFrame(1.0f / 60.0f);
    }
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_FrameWithoutChanges);

}  // namespace

BENCHMARK_MAIN();
