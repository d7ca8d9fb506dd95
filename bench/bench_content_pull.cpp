// Filling a clip folder, both tools as whole processes against one local server:
// `video-levels-content pull --jobs 4` (the level list, then every clip downloaded and
// checked with the game's video code before it is put in place) against `curl --parallel
// --parallel-max 4` fetching the same files. The clips are small (4 s, 540 x 960, about
// 0.5 MB, one key frame each); lists of 20, 100 and 200 of them. The two tools run in
// interleaved pairs into fresh folders; medians of the wall times and of the pairs' ratios.
// Goal: at most 2.5 times curl's wall time. Beside it, a second pull into a filled folder
// (every clip answered "not modified"). The server is cpp-httplib on 127.0.0.1, in this
// process, serving from memory with an entity tag.
#include "bench/ChildProcess.h"
#include "bench/PairedRuns.h"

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

constexpr int Pairs = 7;

fs::path g_folder;
std::string g_clip;
int g_port = 0;
int g_clips = 0;  // in the list now

std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(g_port) + path; }

fs::path Fresh(const std::string& name) {
    const fs::path folder = g_folder / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A pull of the list into `into` (a resource folder); its wall time, or -1 when it failed.
double Pull(const fs::path& into) {
    const Bench::ChildRun run =
        Bench::RunChild({VL_CONTENT_PROGRAM, "pull", "--config", (g_folder / "config.json").string(), "--into",
                         into.string(), "--jobs", "4"});
    return run.succeeded ? run.wallSeconds : -1;
}

double Curl(const fs::path& into) {
    std::vector<std::string> args = {"curl", "--silent", "--fail", "--parallel", "--parallel-max", "4"};
    for (int i = 1; i <= g_clips; ++i) {
        args.push_back("-o");
        args.push_back((into / ("Level_" + std::to_string(i) + ".mp4")).string());
        args.push_back(Url("/clips/" + std::to_string(i) + ".mp4?dl=1"));
    }
    const Bench::ChildRun run = Bench::RunChild(args);
    return run.succeeded ? run.wallSeconds : -1;
}

// A 540 x 960 H.264 clip of 4 s and about 0.5 MB with a single key frame, made with the ffmpeg tool.
bool MakeClip() {
    const fs::path clip = g_folder / "clip.mp4";
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=540x960:rate=30 -t 4 "
        "-c:v libx264 -preset veryfast -b:v 1M -maxrate 1M -bufsize 2M "
        "-x264-params keyint=1000:min-keyint=1000:scenecut=0 -pix_fmt yuv420p "
        "-movflags +faststart -an " +
        clip.string();
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(clip, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    g_clip = bytes.str();
    return !g_clip.empty();
}

}  // namespace

int main() {
    g_folder = fs::temp_directory_path() / ("vl-bench-content-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    if (!MakeClip()) {
        std::fprintf(stderr, "cannot make the test clip with the ffmpeg tool\n");
        return 1;
    }

    httplib::Server server;
    g_port = server.bind_to_any_port("127.0.0.1");
    server.Get("/spreadsheets/d/LEVELS/export", [](const httplib::Request&, httplib::Response& res) {
        std::string list = "link\n";
        for (int i = 1; i <= g_clips; ++i) list += Url("/clips/" + std::to_string(i) + ".mp4?dl=0\n");
        res.set_content(list, "text/csv");
    });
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
    std::ofstream(g_folder / "config.json")
        << "{\"ConfigUrl\": \"" << Url("/spreadsheets/d/LEVELS/edit?usp=sharing")
        << "\", \"SpreadsheetServiceAddress\": \"" << Url("") << "\", \"VideoLinkHost\": \"127.0.0.1\"}";

    std::printf(
        "Clips of %.2f MB (4 s, 540 x 960, one key frame) from 127.0.0.1, 4 at a time, whole processes, "
        "%d interleaved pairs:\n",
        g_clip.size() / 1e6, Pairs);
    std::fflush(stdout);  // not again in each child
    int failures = 0;
    for (int clips : {20, 100, 200}) {
        g_clips = clips;
        Bench::Runs runs;
        std::vector<double> unchanged;
        for (int pair = 0; pair < Pairs; ++pair) {
            const double pull = Pull(Fresh("pull"));
            const double curl = Curl(Fresh("curl"));
            if (pull < 0 || curl < 0) {
                ++failures;
                continue;
            }
            runs.Add("pull", pull);
            runs.Add("curl --parallel", curl);
            if (pair == 0) {  // the folder the first pull filled: nothing changed since
                const fs::path filled = g_folder / "unchanged";
                fs::remove_all(filled);
                fs::rename(g_folder / "pull", filled);
            }
            if (const double again = Pull(g_folder / "unchanged"); again >= 0) unchanged.push_back(again);
        }
        std::printf("%d clips:\n", clips);
        runs.PrintRatio("pull", "curl --parallel", "s", "<= 2.5");
        std::printf("  a second pull, nothing changed: %.3f s (median of %zu)\n", Bench::Median(unchanged),
                    unchanged.size());
        std::fflush(stdout);
    }
    server.stop();
    serving.join();
    fs::remove_all(g_folder);
    if (failures) std::fprintf(stderr, "%d runs failed\n", failures);
    return failures ? 1 : 0;
}
