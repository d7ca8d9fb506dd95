// Filling a clip folder, both tools as whole processes against one local server:
// `video-levels-content pull --jobs 4` (the level list, 20 clips of about 2 MB, each
// checked with the game's video code before it is put in place) against `curl` fetching
// the same 20 files with `--parallel --parallel-max 4`. Goal: at most 1.1 times curl's
// wall time. Beside it, a second pull into a filled folder (every clip answered "not
// modified"). The server is cpp-httplib on 127.0.0.1, in this process, serving from memory
// with an entity tag.
#include "bench/ChildProcess.h"
#include "bench/PairedRuns.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Clips = 20;

fs::path g_folder;
std::string g_clip;
int g_port = 0;
std::vector<double> g_pullSeconds;
std::vector<double> g_curlSeconds;
std::vector<double> g_unchangedSeconds;

std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(g_port) + path; }

// A pull of the list into `into` (a resource folder); its wall time, or -1 when it failed.
double Pull(const fs::path& into) {
    const Bench::ChildRun run = Bench::RunChild({VL_CONTENT_PROGRAM, "pull", "--config", (g_folder / "config.json").string(),
                                                 "--into", into.string(), "--jobs", "4"});
    return run.succeeded ? run.wallSeconds : -1;
}

// Runs `measure` once an iteration, recording its seconds; it returns -1 on failure.
template <typename Measure>
void Measured(benchmark::State& state, std::vector<double>& record, Measure measure) {
    for (auto _ : state) {
        const double seconds = measure();
        if (seconds < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        record.push_back(seconds);
        state.SetIterationTime(seconds);
    }
}

void BM_ContentPull(benchmark::State& state) {
    const fs::path into = g_folder / "pull";
    Measured(state, g_pullSeconds, [&] {
        fs::remove_all(into);
        fs::create_directories(into);
        return Pull(into);
    });
}

void BM_ContentPullUnchanged(benchmark::State& state) {
    const fs::path into = g_folder / "unchanged";
    fs::create_directories(into);
    if (Pull(into) < 0) {
        state.SkipWithError("the first pull failed");
        return;
    }
    Measured(state, g_unchangedSeconds, [&] { return Pull(into); });
}

void BM_CurlParallel(benchmark::State& state) {
    const fs::path into = g_folder / "curl";
    Measured(state, g_curlSeconds, [&] {
        fs::remove_all(into);
        fs::create_directories(into);
        std::vector<std::string> args = {"curl", "--silent", "--fail", "--parallel", "--parallel-max", "4"};
        for (int i = 1; i <= Clips; ++i) {
            args.push_back("-o");
            args.push_back((into / ("Level_" + std::to_string(i) + ".mp4")).string());
            args.push_back(Url("/clips/" + std::to_string(i) + ".mp4?dl=1"));
        }
        const Bench::ChildRun run = Bench::RunChild(args);
        return run.succeeded ? run.wallSeconds : -1;
    });
}

BENCHMARK(BM_ContentPull)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentPullUnchanged)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlParallel)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 540 x 960 H.264 clip of about 2 MB, made with the ffmpeg tool.
bool MakeClip() {
    const fs::path clip = g_folder / "clip.mp4";
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=540x960:rate=30 -t 8 "
                                "-c:v libx264 -preset veryfast -b:v 2M -maxrate 2M -bufsize 1M -g 30 -pix_fmt yuv420p "
                                "-movflags +faststart -an " + clip.string();
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(clip, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    g_clip = bytes.str();
    return !g_clip.empty();
}

}  // namespace

int main(int argc, char** argv) {
    g_folder = fs::temp_directory_path() / ("vl-bench-content-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    if (!MakeClip()) {
        std::fprintf(stderr, "cannot make the test clip with the ffmpeg tool\n");
        return 1;
    }

    httplib::Server server;
    std::string list = "link\n";
    for (int i = 1; i <= Clips; ++i) list += "http://127.0.0.1:PORT/clips/" + std::to_string(i) + ".mp4?dl=0\n";
    g_port = server.bind_to_any_port("127.0.0.1");
    const std::string port = std::to_string(g_port);
    for (size_t at; (at = list.find("PORT")) != std::string::npos;) list.replace(at, 4, port);
    server.Get("/spreadsheets/d/LEVELS/export", [&](const httplib::Request&, httplib::Response& res) { res.set_content(list, "text/csv"); });
    server.Get(R"(/clips/\d+\.mp4)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("ETag", "\"clip-v1\"");
        if (req.get_header_value("If-None-Match") == "\"clip-v1\"") {
            res.status = 304;
            return;
        }
        res.set_content(g_clip, "video/mp4");
    });
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ofstream(g_folder / "config.json") << "{\"ConfigUrl\": \"" << Url("/spreadsheets/d/LEVELS/edit?usp=sharing")
                                            << "\", \"SpreadsheetServiceAddress\": \"" << Url("")
                                            << "\", \"VideoLinkHost\": \"127.0.0.1\"}";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_pullSeconds.empty() && !g_curlSeconds.empty()) {
        const double pull = Bench::Median(g_pullSeconds), curl = Bench::Median(g_curlSeconds);
        std::printf("\n%d clips of %.1f MB from 127.0.0.1, 4 at a time, whole processes (median of %zu):\n", Clips,
                    g_clip.size() / 1e6, g_pullSeconds.size());
        std::printf("  video-levels-content pull %.3f s, curl --parallel %.3f s, ratio %.2f (goal <= 1.1)\n", pull, curl,
                    pull / curl);
        if (!g_unchangedSeconds.empty())
            std::printf("  a second pull, nothing changed: %.3f s\n", Bench::Median(g_unchangedSeconds));
    }
    server.stop();
    serving.join();
    fs::remove_all(g_folder);
    return 0;
}
