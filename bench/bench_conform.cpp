// Conforming a clip, both tools as whole processes: `video-levels-content conform` against
// the ffmpeg tool running the same two passes (`-af ebur128` to measure the sound, then
// the same picture filters, the same sound filters with the measured gain, libx264 at the
// same quality, preset and key-frame interval, AAC at 128 kb/s and +faststart). The
// filter graphs come from the conform's own plan, so both tools do the same work. Clips:
// 10 s of 4K HEVC landscape (cut to 1080 x 1920) and 10 s of 1080p portrait H.264 with
// sound. Goal: at most 1.05 times ffmpeg's CPU and wall time at one job. Then four
// portrait clips at four jobs against one, beside four ffmpeg pipelines at once against
// one after the other: the speed-up of each.
#include "app/content/ConformClip.h"
#include "bench/ChildProcess.h"
#include "bench/PairedRuns.h"

extern "C" {
#include <libavutil/cpu.h>
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using App::Content::ConformReport;
using App::Content::ConformSettings;

fs::path g_folder;
Bench::Runs g_runs;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The ffmpeg tool's two passes over `clip` into `result`, as one shell line.
std::string AnchorLine(const fs::path& clip, const fs::path& result, int threads) {
    const ConformSettings settings;
    const ConformReport plan = App::Content::PlanConform(clip, settings);
    const std::string input =
        fmt::format("ffmpeg -nostdin -v error -threads {} -noautorotate -i {}", threads, Quoted(clip.string()));
    const std::string measure =
        fmt::format("{} -vn -af {} -f null -", input, Quoted(App::Content::MeasureSoundFilters()));
    const std::string encode = fmt::format(
        "{} -filter_threads {} -vf {} -af {} -c:v libx264 -preset {} -crf {} -g {} -threads {} -c:a aac -b:a 128k "
        "-movflags +faststart -y {}",
        input, threads, Quoted(plan.picture.filters), Quoted(plan.sound.filters), settings.preset, settings.crf,
        plan.picture.keyInterval, threads, Quoted(result.string()));
    return measure + " && " + encode;
}

Bench::ChildRun Shell(const std::string& line) { return Bench::RunChild({"sh", "-c", line}); }

Bench::ChildRun Conform(const std::vector<fs::path>& clips, int jobs) {
    std::vector<std::string> args = {VL_CONTENT_PROGRAM, "conform"};
    for (const fs::path& clip : clips) args.push_back(clip.string());
    args.insert(args.end(), {"--into", (g_folder / "ours").string(), "--jobs", std::to_string(jobs)});
    return Bench::RunChild(args);
}

// Ours and the anchor in turn, the order changing each time, so that both see the same load.
void BM_ConformOneJob(benchmark::State& state, const std::string& name) {
    const fs::path clip = g_folder / (name + ".mp4");
    const std::string anchor = AnchorLine(clip, g_folder / "anchor.mp4", 0);
    int round = 0;
    for (auto _ : state) {
        Bench::ChildRun ours, theirs;
        if (round++ % 2) {
            theirs = Shell(anchor);
            ours = Conform({clip}, 1);
        } else {
            ours = Conform({clip}, 1);
            theirs = Shell(anchor);
        }
        if (!ours.succeeded || !theirs.succeeded) {
            state.SkipWithError("a run failed");
            return;
        }
        g_runs.Add(name + " conform cpu", ours.cpuSeconds);
        g_runs.Add(name + " ffmpeg cpu", theirs.cpuSeconds);
        g_runs.Add(name + " conform wall", ours.wallSeconds);
        g_runs.Add(name + " ffmpeg wall", theirs.wallSeconds);
        state.SetIterationTime(ours.wallSeconds);
    }
}

// Four portrait clips: ours at one job and at four; the anchor one pipeline after another
// and four at once, with the threads ours gives a clip in each case.
void BM_ConformFourJobs(benchmark::State& state) {
    std::vector<fs::path> clips;
    std::string oneByOne, allAtOnce;
    const int quarter = std::max(1, av_cpu_count() / 4);
    for (int i = 1; i <= 4; ++i) {
        clips.push_back(g_folder / fmt::format("portrait-{}.mp4", i));
        fs::copy_file(g_folder / "portrait.mp4", clips.back(), fs::copy_options::overwrite_existing);
        const fs::path result = g_folder / fmt::format("anchor-{}.mp4", i);
        // As ours: one at a time with every processor, four at once with a quarter each.
        if (!oneByOne.empty()) oneByOne += " && ";
        oneByOne += AnchorLine(clips.back(), result, 0);
        allAtOnce += fmt::format("({}) & ", AnchorLine(clips.back(), result, quarter));
    }
    allAtOnce += "wait";
    for (auto _ : state) {
        const Bench::ChildRun ours1 = Conform(clips, 1), ours4 = Conform(clips, 4);
        const Bench::ChildRun theirs1 = Shell(oneByOne), theirs4 = Shell(allAtOnce);
        if (!ours1.succeeded || !ours4.succeeded || !theirs1.succeeded || !theirs4.succeeded) {
            state.SkipWithError("a run failed");
            return;
        }
        g_runs.Add("conform speed-up", ours1.wallSeconds / ours4.wallSeconds);
        g_runs.Add("ffmpeg speed-up", theirs1.wallSeconds / theirs4.wallSeconds);
        g_runs.Add("4 clips conform 4 jobs wall", ours4.wallSeconds);
        g_runs.Add("4 clips ffmpeg 4 at once wall", theirs4.wallSeconds);
        state.SetIterationTime(ours4.wallSeconds);
    }
}

BENCHMARK_CAPTURE(BM_ConformOneJob, hevc4k, std::string("hevc4k"))
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ConformOneJob, portrait, std::string("portrait"))
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ConformFourJobs)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

// The two source clips, made with the ffmpeg tool: moving test pictures and a tone.
bool MakeClips() {
    const std::string sound = "-f lavfi -i sine=frequency=440:sample_rate=48000 -c:a aac -b:a 128k";
    const std::string lines[] = {
        fmt::format("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=3840x2160:rate=30 {} -t 10 -c:v libx265 "
                    "-preset ultrafast -x265-params log-level=error -pix_fmt yuv420p {}",
                    sound, (g_folder / "hevc4k.mp4").string()),
        fmt::format("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1080x1920:rate=30 {} -t 10 -c:v libx264 "
                    "-preset veryfast -crf 18 -pix_fmt yuv420p {}",
                    sound, (g_folder / "portrait.mp4").string()),
    };
    for (const std::string& line : lines)
        if (std::system(line.c_str()) != 0) return false;
    return true;
}

void PrintSummary() {
    std::printf(
        "\nWhole processes; conform at one job against the ffmpeg tool's two passes (median of paired runs):\n");
    for (const char* name : {"hevc4k", "portrait"}) {
        const std::string n = name;
        g_runs.PrintRatio(n + " conform cpu", n + " ffmpeg cpu", "s", "1.05");
        g_runs.PrintRatio(n + " conform wall", n + " ffmpeg wall", "s", "1.05");
    }
    std::printf("Four portrait clips, four at a time against one after the other (wall time):\n");
    g_runs.PrintRatio("4 clips conform 4 jobs wall", "4 clips ffmpeg 4 at once wall", "s", "1.05");
    g_runs.PrintRatio("conform speed-up", "ffmpeg speed-up", "x", "near 4");
}

}  // namespace

int main(int argc, char** argv) {
    g_folder = fs::temp_directory_path() / ("vl-bench-conform-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    if (!MakeClips()) {
        std::fprintf(stderr, "cannot make the clips with the ffmpeg tool (libx265 and libx264 needed)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    fs::remove_all(g_folder);
    return 0;
}
