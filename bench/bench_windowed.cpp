// Windowed playback as the user gets it, under the display of the environment (run it
// under `xvfb-run -a` where there is none), whole process against whole process: the
// shipped program in its window playing the packed level 1 for 10 s against ffplay
// showing the same clip for 10 s (`ffplay -an -autoexit -t 10`), in the same screen, each
// with SDL's default renderer and with SDL_RENDER_DRIVER=software. The figure is CPU
// seconds over wall seconds (cores busy). Pin it and interleave, e.g.
//   xvfb-run -a taskset -c 0-3 bench_windowed --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//
// In-process, the program's own frame loop in a window with one level clip on show:
// playing against paused (same UI, nothing moving), and the frames dropped or late in a
// real-time run of each packed clip, windowed and headless.
#include "engine/loop/Drivers.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "bench/ChildProcess.h"
#include "bench/PairedRuns.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

Bench::Runs g_cores;  // CPU seconds per wall second, by benchmark
struct Drops {
    long long dropped = 0, late = 0, frames = 0;
};
std::map<std::string, Drops> g_drops;

// Runs a command with the renderer chosen; returns CPU seconds over wall seconds, or -1.
double RunChild(const std::vector<std::string>& args, bool software, const fs::path& dataHome) {
    const Bench::ChildRun run = Bench::RunChild(
        args, {{"SDL_RENDER_DRIVER", software ? "software" : ""}, {"XDG_DATA_HOME", dataHome.string()}});
    return run.succeeded ? run.cpuSeconds / run.wallSeconds : -1;
}

const fs::path& DataHome() {
    static const fs::path folder = fs::temp_directory_path() / ("vl-bench-windowed-" + std::to_string(getpid()));
    return folder;
}

void Record(benchmark::State& state, const std::string& name, double cores) {
    if (cores < 0) {
        state.SkipWithError("the child failed");
        return;
    }
    g_cores.Add(name, cores);
    state.counters["cores"] = cores;
}

constexpr double ShowSeconds = 10;

void RunProgram(benchmark::State& state, bool software) {
    for (auto _ : state) {
        fs::remove_all(DataHome());
        Record(state, software ? "program, software" : "program, default",
               RunChild(
                   {VL_PROGRAM, "--build-type", "GetVideosFromResources", "--quit-after", std::to_string(ShowSeconds)},
                   software, DataHome()));
    }
}

void RunFfplay(benchmark::State& state, bool software) {
    const std::string clip = (fs::path(VL_RESOURCES_DIR) / "Balance" / "Level_1.mp4").string();
    for (auto _ : state)
        Record(state, software ? "ffplay, software" : "ffplay, default",
               RunChild({"ffplay", "-loglevel", "quiet", "-an", "-autoexit", "-t", std::to_string(ShowSeconds), clip},
                        software, DataHome()));
}

void BM_Program_DefaultRenderer(benchmark::State& state) { RunProgram(state, false); }
void BM_Ffplay_DefaultRenderer(benchmark::State& state) { RunFfplay(state, false); }
void BM_Program_SoftwareRenderer(benchmark::State& state) { RunProgram(state, true); }
void BM_Ffplay_SoftwareRenderer(benchmark::State& state) { RunFfplay(state, true); }

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Bench::CpuSeconds(usage);
}

// A clip on show in the program's own loop, in real time; returns cores busy.
double ShowClip(const std::string& clip, bool headless, bool paused, double seconds, Drops* drops) {
    Engine::Runtime runtime(VL_RESOURCES_DIR);
    Engine::Renderer::Start(runtime, {.headless = headless});
    Engine::UIModule::Start(runtime);
    Engine::SceneObject* object = runtime.GetWorld().CreateObject("Video");
    auto* player = object->AddComponent<Engine::VideoPlayer>();
    object->AddComponent<Engine::UIRect>();
    object->AddComponent<Engine::VideoSurface>()->SetSource(player);
    player->SetClip(runtime.GetResources().Load<Engine::VideoClip>(clip));
    player->Play();
    Engine::FrameLoop& loop = runtime.Loop();
    // Paused once the first frame is on show: the picture and the UI stay still.
    loop.AddHook(Engine::FramePhase::LateUpdate, [&] {
        if (paused && player->Frame() >= 0) player->Pause();
    });
    double begin = -1, startCpu = 0;
    WallClock::time_point startWall;
    loop.AddHook(Engine::FramePhase::EndOfFrame, [&] {
        if (begin < 0 && player->Frame() >= 0) {  // measured from the first frame on show
            begin = loop.GetClock().UnscaledTimeSinceStart();
            startCpu = ProcessCpuSeconds();
            startWall = WallClock::now();
        }
        if (begin >= 0 && loop.GetClock().UnscaledTimeSinceStart() - begin >= seconds) loop.RequestQuit(0);
        if (!player->IsPlaying() && !paused) loop.RequestQuit(0);  // the clip ended
    });
    Engine::RealTimeDriver(loop).Run();
    const double cores =
        (ProcessCpuSeconds() - startCpu) / std::chrono::duration<double>(WallClock::now() - startWall).count();
    if (drops) {
        drops->dropped += player->DroppedFrames();
        drops->late += player->LateFrames();
        drops->frames += player->Frame() + 1;
    }
    return cores;
}

// The same, after the runtime has gone and its decoders have ended.
double ShowClipAndWait(const std::string& clip, bool headless, bool paused, double seconds, Drops* drops) {
    const double cores = ShowClip(clip, headless, paused, seconds, drops);
    while (Engine::VideoDecoder::RunningWorkers() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return cores;
}

void BM_InProcess_Playing(benchmark::State& state) {
    for (auto _ : state)
        Record(state, "in-process playing", ShowClipAndWait("Balance/Level_1", false, false, 5, nullptr));
}
void BM_InProcess_Paused(benchmark::State& state) {
    for (auto _ : state)
        Record(state, "in-process paused", ShowClipAndWait("Balance/Level_1", false, true, 5, nullptr));
}

// Each packed clip to its end in real time, windowed and headless: frames dropped or late.
void BM_RealTimeClips(benchmark::State& state) {
    const bool headless = state.range(0) != 0;
    for (auto _ : state) {
        for (int level = 1; level <= 5; ++level) {
            const std::string name = std::string(headless ? "headless" : "windowed");
            ShowClipAndWait("Balance/Level_" + std::to_string(level), headless, false, 1e9, &g_drops[name]);
        }
    }
    state.SetLabel(headless ? "headless" : "windowed");
}

BENCHMARK(BM_Program_DefaultRenderer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Ffplay_DefaultRenderer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Program_SoftwareRenderer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Ffplay_SoftwareRenderer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_InProcess_Playing)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_InProcess_Paused)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RealTimeClips)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "no display: run under xvfb-run -a\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nWindowed, whole process against whole process, 10 s of Level_1 (CPU s / wall s):\n");
    g_cores.PrintRatio("program, default", "ffplay, default", "cores", "<= 1.2");
    g_cores.PrintRatio("program, software", "ffplay, software", "cores", "<= 1.2");
    std::printf("In-process, the program's loop in a window:\n");
    g_cores.PrintRatio("in-process paused", "in-process playing", "cores", "< 0.1");
    for (const auto& [name, drops] : g_drops)
        std::printf("Real-time runs of the 5 packed clips, %s: %lld frames, %lld of them dropped, %lld late\n",
                    name.c_str(), drops.frames, drops.dropped, drops.late);
    std::error_code ec;
    fs::remove_all(DataHome(), ec);
    return 0;
}
