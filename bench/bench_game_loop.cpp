// The frame loop with the whole game running (services, windows, the endless mode's
// interstitial loop, the ads and analytics stand-ins), the video paused so that neither
// decoding nor drawing is in it; beside it, what decoding one frame of the packed level
// clip costs.
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

std::filesystem::path TempFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("vl-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_GameFrameWithoutDecoding(benchmark::State& state) {
    const auto folder = TempFolder();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    Engine::Log::SetConsoleEnabled(false);
    Engine::LogCapture log;
    {
        App::Options options;
        options.headless = true;
        options.fast = true;
        options.resources = VL_RESOURCES_DIR;
        options.prefs = folder / "prefs.json";
        // The benchmark may run this function more than once in a process: each start is afresh.
        App::Startup game(options);
        Engine::Runtime& runtime = game.Runtime();
        Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);
        game.LoadFirstScene();
        while (log.Count("ready") == 0) driver.Step();
        Scripts::UI::System::UISystem::Get<Scripts::UI::Screens::VideoScreen>()->Pause();
        const long long before = runtime.GetClock().FrameCount();
        for (auto _ : state) driver.Step();
        // Guards the figure: every iteration really ran a frame.
        state.counters["framesPerIteration"] =
            static_cast<double>(runtime.GetClock().FrameCount() - before) / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameFrameWithoutDecoding)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_DecodeOneFrameOfTheLevelClip(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime(VL_RESOURCES_DIR);
    runtime.Attach(std::make_unique<Engine::VideoSettings>()).waitForDecoder = true;
    auto clip = runtime.GetResources().Load<Engine::VideoClip>("Balance/Level_1");
    auto* player = runtime.GetWorld().CreateObject("player")->AddComponent<Engine::VideoPlayer>();
    player->SetClip(clip);
    player->SetLooping(true);
    player->Play();
    // One step is one frame of the 30 fps clip: each step decodes and shows one frame.
    Engine::ManualDriver driver(runtime.Loop(), static_cast<float>(1.0 / clip->FrameRate()));
    driver.Step(5);
    for (auto _ : state) driver.Step();
    state.counters["width"] = clip->Width();
    state.counters["height"] = clip->Height();
}
// The decoder works on its own thread: the process's CPU time is the figure.
BENCHMARK(BM_DecodeOneFrameOfTheLevelClip)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
