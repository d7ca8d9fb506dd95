// Video playback costs, measured side by side in one run:
//  - the CPU time of headless playback of a 1080p30 H.264 clip by our player against the
//    ffmpeg tool decoding the same clip to the same pixel format, both with one decoder
//    thread (goal: at most 1.15 times);
//  - the time from starting to open a packed clip to its first shown frame (goal: 100 ms).
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"
#include "bench/ChildProcess.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

fs::path g_folder;
fs::path g_clip;
std::vector<double> g_playerCpu;
std::vector<double> g_ffmpegCpu;
std::vector<double> g_firstFramePacked;
std::vector<double> g_firstFrameLarge;

double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Runs a command; returns its CPU seconds (user + system), or -1 when it failed.
double RunChild(const std::vector<std::string>& args) {
    const Bench::ChildRun run = Bench::RunChild(args);
    return run.succeeded ? run.cpuSeconds : -1;
}

bool MakeClip() {
    g_folder = fs::temp_directory_path() / ("vl-bench-video-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    g_clip = g_folder / "clip_1080p30.mp4";
    return RunChild({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "10",
                     "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                     g_clip.string()}) >= 0;
}

// Plays a clip to its end headless, a frame step per video frame; returns the frames shown.
long long PlayToEnd(Engine::Runtime& runtime, const std::shared_ptr<Engine::VideoClip>& clip) {
    Engine::ManualDriver driver(runtime.Loop(), 1.0f / 30.0f);
    auto* player = runtime.GetWorld().CreateObject("video")->AddComponent<Engine::VideoPlayer>();
    bool ended = false;
    long long shown = 0, last = -1;
    player->ClipEnded.Add([&](Engine::VideoPlayer*) { ended = true; });
    player->ErrorOccurred.Add([&](Engine::VideoPlayer*, std::string message) {
        std::fprintf(stderr, "playback error: %s\n", message.c_str());
        ended = true;
    });
    player->SetClip(clip);
    player->Play();
    while (!ended) {
        driver.Step();
        if (player->Frame() != last) ++shown, last = player->Frame();
    }
    player->Object().Destroy();
    driver.Step();
    return shown;
}

void WaitForDecoders() {
    while (Engine::VideoDecoder::RunningWorkers() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BM_PlayerCpu(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Runtime runtime(g_folder);
        auto& settings = runtime.Attach(std::make_unique<Engine::VideoSettings>());
        settings.waitForDecoder = true;
        settings.decoderThreads = 1;
        auto clip = Engine::VideoClip::FromFile(g_clip);
        const double before = ProcessCpuSeconds();
        const long long frames = PlayToEnd(runtime, clip);
        WaitForDecoders();
        const double cpu = ProcessCpuSeconds() - before;
        g_playerCpu.push_back(cpu);
        state.SetIterationTime(cpu);
        state.counters["frames"] = static_cast<double>(frames);
    }
}

void BM_FfmpegCpu(benchmark::State& state) {
    for (auto _ : state) {
        const double cpu = RunChild({"ffmpeg", "-nostdin", "-threads", "1", "-i", g_clip.string(), "-vf",
                                     "format=yuv420p", "-f", "null", "-"});
        if (cpu < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        g_ffmpegCpu.push_back(cpu);
        state.SetIterationTime(cpu);
    }
}

// Open to first shown frame, stepped like the real-time loop (no waiting for the
// decoder): the time until the frame in which the first frame is on show.
double FirstFrameSeconds(const fs::path& resources, const std::string& path, const fs::path& file) {
    Engine::Runtime runtime(resources);
    Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);
    auto* player = runtime.GetWorld().CreateObject("video")->AddComponent<Engine::VideoPlayer>();
    const auto start = WallClock::now();
    player->SetClip(path.empty() ? Engine::VideoClip::FromFile(file) : runtime.GetResources().Load<Engine::VideoClip>(path));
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
        const double seconds = FirstFrameSeconds(VL_RESOURCES_DIR, "Balance/Level_1", {});
        g_firstFramePacked.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    WaitForDecoders();
}

void BM_FirstFrame1080p(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = FirstFrameSeconds(g_folder, {}, g_clip);
        g_firstFrameLarge.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    WaitForDecoders();
}

BENCHMARK(BM_PlayerCpu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegCpu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramePackedClip)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame1080p)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
double Max(const std::vector<double>& values) { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }

}  // namespace

int main(int argc, char** argv) {
    if (!MakeClip()) {
        std::fprintf(stderr, "cannot make the 1080p clip with the ffmpeg tool\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!g_playerCpu.empty() && !g_ffmpegCpu.empty()) {
        const double player = Median(g_playerCpu), ffmpeg = Median(g_ffmpegCpu);
        std::printf("\nCPU, 10 s of 1080p30 H.264 to yuv420p, one decoder thread (median of %zu):\n", g_playerCpu.size());
        std::printf("  player %.3f s, ffmpeg %.3f s, ratio %.3f (goal <= 1.15)\n", player, ffmpeg, player / ffmpeg);
    }
    if (!g_firstFramePacked.empty())
        std::printf("First frame of packed Balance/Level_1: median %.1f ms, max %.1f ms (goal <= 100 ms)\n",
                    Median(g_firstFramePacked) * 1e3, Max(g_firstFramePacked) * 1e3);
    if (!g_firstFrameLarge.empty())
        std::printf("First frame of the 1080p clip: median %.1f ms, max %.1f ms\n", Median(g_firstFrameLarge) * 1e3,
                    Max(g_firstFrameLarge) * 1e3);
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    return 0;
}
