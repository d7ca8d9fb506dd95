// Video playback as the user gets it, measured side by side in one run, whole process
// against whole process: the shipped program, headless with --fast (stepped frames, so the
// run costs only its own work), playing the whole of a clip against the ffmpeg tool
// decoding the same clip with one thread (`ffmpeg -threads 1 -i clip -f null -`). The packed
// level 1 (35 s) and portrait 1080p30 and 2160p30 H.264 clips of 10 s (put in place of
// level 1 in a copy of the resources). The program runs for the clip's length and 0.1 s
// more, and a run counts only when its log says the level finished, so every frame of the
// clip was decoded and shown: with the test ads off (`--ad-fill-chance 0`), and for level 1
// also as shipped, where the test interstitials stop the game's time (each of them adds
// its 5 s to the run). CPU (user + system) and peak resident memory of each run.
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

constexpr double Level1Seconds = 35;     // the packed level 1
constexpr double ClipSeconds = 10;       // the 1080p and 2160p clips
constexpr double RunPastTheClip = 0.1;   // start-up (two stepped frames) and the level's end
constexpr double Interstitials = 3 * 5;  // as shipped: three test interstitials of 5 s in level 1

struct Clip {
    const char* name;
    const char* size;
    fs::path file;
    fs::path resources;  // a copy of the resources with this clip as level 1
};

fs::path g_folder;
Clip g_1080{"1080p", "1080x1920", {}, {}};
Clip g_2160{"2160p", "2160x3840", {}, {}};
Bench::Runs g_cpu;   // CPU seconds of each run, by benchmark
Bench::Runs g_peak;  // peak resident MiB of each run, by benchmark
std::vector<double> g_firstFramePacked;

Bench::ChildRun RunChild(const std::vector<std::string>& args, const std::string& dataHome = {},
                         bool keepOutput = false) {
    std::map<std::string, std::string> env{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    if (!dataHome.empty()) env["XDG_DATA_HOME"] = dataHome;
    return Bench::RunChild(args, env, 600, keepOutput);
}

bool MakeClip(Clip& clip) {
    clip.file = g_folder / (std::string("clip_") + clip.name + ".mp4");
    if (!RunChild({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
                   std::string("testsrc2=size=") + clip.size + ":rate=30", "-t", std::to_string(ClipSeconds), "-c:v",
                   "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                   clip.file.string()})
             .succeeded)
        return false;
    clip.resources = g_folder / (std::string("resources_") + clip.name);
    fs::copy(VL_RESOURCES_DIR, clip.resources, fs::copy_options::recursive);
    fs::copy_file(clip.file, clip.resources / "Balance" / "Level_1.mp4", fs::copy_options::overwrite_existing);
    return true;
}

bool Prepare() {
    g_folder = fs::temp_directory_path() / ("vl-bench-video-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    return MakeClip(g_1080) && MakeClip(g_2160);
}

// The shipped program from a fresh user data folder, so that it starts at level 1.
Bench::ChildRun RunProgram(const fs::path& resources, double seconds, bool testAds) {
    const fs::path data = g_folder / "data";
    fs::remove_all(data);
    std::vector<std::string> args{VL_PROGRAM,        "--build-type", "GetVideosFromResources", "--headless",
                                  "--fast",          "--quit-after", std::to_string(seconds),  "--resources",
                                  resources.string()};
    if (!testAds) args.insert(args.end(), {"--ad-fill-chance", "0"});
    return RunChild(args, data.string(), true);  // its log says whether level 1 finished
}

Bench::ChildRun RunFfmpeg(const fs::path& clip) {
    return RunChild({"ffmpeg", "-nostdin", "-threads", "1", "-i", clip.string(), "-f", "null", "-"});
}

void Record(benchmark::State& state, const std::string& name, const Bench::ChildRun& run) {
    if (!run.succeeded) {
        state.SkipWithError("the child failed");
        return;
    }
    g_cpu.Add(name, run.cpuSeconds);
    g_peak.Add(name, run.peakMiB);
    state.SetIterationTime(run.cpuSeconds);
}

// A program run counts only when it covered the whole clip.
void RecordProgram(benchmark::State& state, const std::string& name, const Bench::ChildRun& run) {
    if (run.succeeded && run.output.find("] finish") == std::string::npos) {
        state.SkipWithError("the program quit before level 1 finished: the run did not cover the clip");
        return;
    }
    Record(state, name, run);
}

const fs::path Level1 = fs::path(VL_RESOURCES_DIR) / "Balance" / "Level_1.mp4";

void BM_Program_Level1(benchmark::State& state) {
    for (auto _ : state)
        RecordProgram(state, "program level 1", RunProgram(VL_RESOURCES_DIR, Level1Seconds + RunPastTheClip, false));
}
void BM_Program_Level1_AsShipped(benchmark::State& state) {
    for (auto _ : state)
        RecordProgram(state, "program level 1, test ads",
                      RunProgram(VL_RESOURCES_DIR, Level1Seconds + Interstitials + RunPastTheClip, true));
}
void BM_Ffmpeg_Level1(benchmark::State& state) {
    for (auto _ : state) Record(state, "ffmpeg level 1", RunFfmpeg(Level1));
}
void BM_Program_1080p(benchmark::State& state) {
    for (auto _ : state)
        RecordProgram(state, "program 1080p", RunProgram(g_1080.resources, ClipSeconds + RunPastTheClip, false));
}
void BM_Ffmpeg_1080p(benchmark::State& state) {
    for (auto _ : state) Record(state, "ffmpeg 1080p", RunFfmpeg(g_1080.file));
}
void BM_Program_2160p(benchmark::State& state) {
    for (auto _ : state)
        RecordProgram(state, "program 2160p", RunProgram(g_2160.resources, ClipSeconds + RunPastTheClip, false));
}
void BM_Ffmpeg_2160p(benchmark::State& state) {
    for (auto _ : state) Record(state, "ffmpeg 2160p", RunFfmpeg(g_2160.file));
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
BENCHMARK(BM_Program_Level1_AsShipped)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffmpeg_Level1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Program_1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffmpeg_1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Program_2160p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffmpeg_2160p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramePackedClip)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!Prepare()) {
        std::fprintf(stderr, "cannot make the 1080p and 2160p clips with the ffmpeg tool\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\nWhole process against whole process over the whole clip (level 1: 35 s, the others 10 s;"
        " the program to the level's end and 0.1 s past it), CPU of each run (user + system):\n");
    g_cpu.PrintRatio("program level 1", "ffmpeg level 1", "CPU-s", "<= 1.02, test ads off");
    g_cpu.PrintRatio("program level 1, test ads", "ffmpeg level 1", "CPU-s", "<= 1.10, as shipped");
    g_cpu.PrintRatio("program 1080p", "ffmpeg 1080p", "CPU-s", "<= 1.02, test ads off");
    g_cpu.PrintRatio("program 2160p", "ffmpeg 2160p", "CPU-s", "<= 1.02, test ads off");
    std::printf("Peak resident memory of each run:\n");
    g_peak.PrintRatio("program level 1", "ffmpeg level 1", "MiB", "<= 1.10");
    g_peak.PrintRatio("program 1080p", "ffmpeg 1080p", "MiB", "<= 1.10");
    g_peak.PrintRatio("program 2160p", "ffmpeg 2160p", "MiB", "<= 1.10");
    if (!g_firstFramePacked.empty()) {
        std::printf("First frame of packed Balance/Level_1, in-process: median %.1f ms, max %.1f ms\n",
                    Bench::Median(g_firstFramePacked) * 1e3,
                    *std::max_element(g_firstFramePacked.begin(), g_firstFramePacked.end()) * 1e3);
    }
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    return 0;
}
