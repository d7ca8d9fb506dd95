// Video playback as the user gets it, measured side by side in one run, whole process
// against whole process: the shipped program, headless with --fast (stepped frames, so the
// run costs only its own work), playing a clip against the ffmpeg tool decoding the same
// clip with one thread (`ffmpeg -threads 1 -i clip -f null -`). Both the packed level 1 and
// a portrait 1080p30 H.264 clip of 10 s (put in place of level 1 in a copy of the
// resources), the program at its own threading and at --decoder-threads 1.
//
// Run pinned to a few cores, with repetitions interleaved, e.g.
//   taskset -c 0-3 bench_video --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// The summary pairs the k-th run of each side: median ratio and spread (lowest-highest).
//
// Also the time from starting to open a packed clip to its first shown frame, in-process.
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "bench/ChildProcess.h"
#include "bench/PairedRuns.h"

#include <benchmark/benchmark.h>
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

fs::path g_folder;
fs::path g_clip1080;
fs::path g_resources1080;  // the resources with the 1080p clip as level 1
Bench::Runs g_cpu;  // CPU seconds of each run, by benchmark
std::vector<double> g_firstFramePacked;

// CPU seconds of a child, or -1 when it failed.
double RunChild(const std::vector<std::string>& args, const std::string& dataHome = {}) {
    std::map<std::string, std::string> env{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    if (!dataHome.empty()) env["XDG_DATA_HOME"] = dataHome;
    const Bench::ChildRun run = Bench::RunChild(args, env);
    return run.succeeded ? run.cpuSeconds : -1;
}

bool Prepare() {
    g_folder = fs::temp_directory_path() / ("vl-bench-video-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    g_clip1080 = g_folder / "clip_1080p30.mp4";
    if (RunChild({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=1080x1920:rate=30", "-t", "10",
                  "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                  g_clip1080.string()}) < 0)
        return false;
    g_resources1080 = g_folder / "resources";
    fs::copy(VL_RESOURCES_DIR, g_resources1080, fs::copy_options::recursive);
    fs::copy_file(g_clip1080, g_resources1080 / "Balance" / "Level_1.mp4", fs::copy_options::overwrite_existing);
    return true;
}

// The shipped program from a fresh user data folder, so that it starts at level 1.
double RunProgram(const fs::path& resources, double seconds, int threads) {
    const fs::path data = g_folder / "data";
    fs::remove_all(data);
    std::vector<std::string> args{VL_PROGRAM, "--build-type", "GetVideosFromResources", "--headless", "--fast",
                                  "--quit-after", std::to_string(seconds), "--resources", resources.string()};
    if (threads > 0) args.insert(args.end(), {"--decoder-threads", std::to_string(threads)});
    return RunChild(args, data.string());
}

double RunFfmpeg(const fs::path& clip) {
    return RunChild({"ffmpeg", "-nostdin", "-threads", "1", "-i", clip.string(), "-f", "null", "-"});
}

void Record(benchmark::State& state, const std::string& name, double cpu) {
    if (cpu < 0) {
        state.SkipWithError("the child failed");
        return;
    }
    g_cpu.Add(name, cpu);
    state.SetIterationTime(cpu);
}

constexpr double Level1Seconds = 35;  // the packed level 1 lasts 35 s
constexpr double Clip1080Seconds = 10;

void BM_Program_Level1(benchmark::State& state) {
    for (auto _ : state) Record(state, "program level 1", RunProgram(VL_RESOURCES_DIR, Level1Seconds, 0));
}
void BM_Program_Level1_OneThread(benchmark::State& state) {
    for (auto _ : state) Record(state, "program level 1, one thread", RunProgram(VL_RESOURCES_DIR, Level1Seconds, 1));
}
void BM_Ffmpeg_Level1(benchmark::State& state) {
    const fs::path clip = fs::path(VL_RESOURCES_DIR) / "Balance" / "Level_1.mp4";
    for (auto _ : state) Record(state, "ffmpeg level 1", RunFfmpeg(clip));
}
void BM_Program_1080p(benchmark::State& state) {
    for (auto _ : state) Record(state, "program 1080p", RunProgram(g_resources1080, Clip1080Seconds, 0));
}
void BM_Program_1080p_OneThread(benchmark::State& state) {
    for (auto _ : state) Record(state, "program 1080p, one thread", RunProgram(g_resources1080, Clip1080Seconds, 1));
}
void BM_Ffmpeg_1080p(benchmark::State& state) {
    for (auto _ : state) Record(state, "ffmpeg 1080p", RunFfmpeg(g_clip1080));
}

// Open to first shown frame, stepped like the real-time loop (no waiting for the
// decoder): the time until the frame in which the first frame is on show.
double FirstFrameSeconds() {
    Engine::Runtime runtime(VL_RESOURCES_DIR);
    Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);
    auto* player = runtime.GetWorld().CreateObject("video")->AddComponent<Engine::VideoPlayer>();
    const auto start = WallClock::now();
    player->SetClip(runtime.GetResources().Load<Engine::VideoClip>("Balance/Level_1"));
    player->Play();
    while (player->Frame() == -1) {
        driver.Step();
        if (player->Frame() == -1) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
    player->Object().Destroy();
    driver.Step();
    return seconds;
}

void BM_FirstFramePackedClip(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = FirstFrameSeconds();
        g_firstFramePacked.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    while (Engine::VideoDecoder::RunningWorkers() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

BENCHMARK(BM_Program_Level1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Program_Level1_OneThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffmpeg_Level1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Program_1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Program_1080p_OneThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffmpeg_1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramePackedClip)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!Prepare()) {
        std::fprintf(stderr, "cannot make the 1080p clip with the ffmpeg tool\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nWhole process against whole process, CPU of each run (user + system):\n");
    g_cpu.PrintRatio("program level 1", "ffmpeg level 1", "CPU-s", "<= 1.05");
    g_cpu.PrintRatio("program level 1, one thread", "ffmpeg level 1", "CPU-s", "<= 1.05");
    g_cpu.PrintRatio("program 1080p", "ffmpeg 1080p", "CPU-s", "<= 1.05");
    g_cpu.PrintRatio("program 1080p, one thread", "ffmpeg 1080p", "CPU-s", "<= 1.05");
    if (!g_firstFramePacked.empty()) {
        std::printf("First frame of packed Balance/Level_1, in-process: median %.1f ms, max %.1f ms\n",
                    Bench::Median(g_firstFramePacked) * 1e3,
                    *std::max_element(g_firstFramePacked.begin(), g_firstFramePacked.end()) * 1e3);
    }
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    return 0;
}
