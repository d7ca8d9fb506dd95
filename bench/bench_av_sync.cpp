// Sound and picture of a video in step, in-process: the shipped player and mixer on the
// loopback device, playing a generated clip with a one-frame white flash in the picture
// and a click in its sound at the same instants (every 0.5 s). For each flash, the offset
// from the frame loop time at which the flash frame was shown to the rendered time of its
// click; both with --fast stepping (1/60 s frames, waiting for the decoder) and in real
// time (frames by the wall clock, as the windowed program runs them). Goal: every offset
// within half a video frame (17 ms at 30 fps).
//
// Also the time from playing a sound to its first sample leaving the mixer on a system
// device (OpenAL Soft's null device when there is no sound card), against the device's
// period. Run: build/release/bench/bench_av_sync. Needs the ffmpeg tool (tools/setup.sh installs it).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"

#include <AL/alc.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

constexpr double ClipSeconds = 10;
constexpr int FlashEvery = 15;  // frames at 30 fps: 0.5 s
constexpr int FlashAt = 7;      // the flash frame within each group

fs::path MakeClip(const fs::path& folder) {
    const fs::path clip = folder / "flash_click.mp4";
    // The flash frames are n % 15 == 7 (t = 7/30 + k/2); the click starts at those times.
    const std::string command = fmt::format(
        "ffmpeg -loglevel error -y -f lavfi -i "
        "\"color=black:s=64x64:r=30,drawbox=c=white:t=fill:enable='eq(mod(n,{0}),{1})'\" "
        "-f lavfi -i \"aevalsrc=exprs='0.8*sin(2*PI*3000*t)*lt(mod(t+0.5-{1}/30,0.5),0.004)':s=48000:d={2}\" "
        "-t {2} -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 96k -movflags +faststart '{3}'",
        FlashEvery, FlashAt, ClipSeconds, clip.string());
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg could not make the test clip");
    return clip;
}

struct Summary {
    double median = 0, p95 = 0, worst = 0;
    size_t count = 0;
};

Summary Summarise(std::vector<double> values) {
    Summary s;
    s.count = values.size();
    if (values.empty()) return s;
    for (double& v : values) v = std::abs(v);
    std::sort(values.begin(), values.end());
    s.median = values[values.size() / 2];
    s.p95 = values[std::min(values.size() - 1, static_cast<size_t>(std::ceil(values.size() * 0.95)) - 1)];
    s.worst = values.back();
    return s;
}

// Offsets (seconds) of each click's rendered onset from its flash's shown time.
std::vector<double> PlayAndMeasure(const fs::path& clipFile, bool stepped) {
    Engine::Runtime runtime(clipFile.parent_path());
    Engine::VideoSettings& video = runtime.Attach(std::make_unique<Engine::VideoSettings>());
    video.waitForDecoder = stepped;
    Engine::MixerSettings mixerSettings;
    mixerSettings.output = Engine::AudioOutput::Loopback;
    mixerSettings.keepRendered = true;
    Engine::Mixer& mixer = Engine::Mixer::Start(runtime, mixerSettings);
    auto& player = *runtime.GetWorld().CreateObject("video")->AddComponent<Engine::VideoPlayer>();
    player.SetClip(Engine::VideoClip::FromFile(clipFile));
    player.Play();

    std::vector<double> flashes;
    long long lastFrame = -1;
    Engine::FrameLoop& loop = runtime.Loop();
    const auto start = WallClock::now();
    auto last = start;
    const double runFor = ClipSeconds + 0.5;
    while (loop.GetClock().UnscaledTimeSinceStart() < runFor) {
        if (stepped) {
            loop.RunFrame(1.0f / 60);
        } else {
            const auto now = WallClock::now();
            loop.RunFrame(static_cast<float>(std::chrono::duration<double>(now - last).count()));
            last = now;
            std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
        }
        const long long frame = player.Frame();
        // Shown during this frame: on screen from this frame's time on.
        if (frame != lastFrame && frame % FlashEvery == FlashAt)
            flashes.push_back(loop.GetClock().UnscaledTimeSinceStart());
        lastFrame = frame;
    }

    std::vector<double> clicks;
    const auto& rendered = mixer.Rendered();
    std::int64_t lastLoud = -Engine::Mixer::LoopbackRate;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(rendered.size() / 2); ++i) {
        if (std::abs(rendered[2 * i]) < 3000) continue;
        if (i - lastLoud > Engine::Mixer::LoopbackRate / 4)
            clicks.push_back(static_cast<double>(i) / Engine::Mixer::LoopbackRate);
        lastLoud = i;
    }
    std::vector<double> offsets;
    for (double flash : flashes) {
        auto nearest = std::min_element(clicks.begin(), clicks.end(),
                                        [&](double a, double b) { return std::abs(a - flash) < std::abs(b - flash); });
        if (nearest != clicks.end() && std::abs(*nearest - flash) < 0.25) offsets.push_back(*nearest - flash);
    }
    fmt::print("  {} flashes shown, {} clicks rendered, {} paired\n", flashes.size(), clicks.size(), offsets.size());
    return offsets;
}

// Seconds from Play to the source's first sample being mixed, on the system device.
void MeasureStartLatency() {
    Engine::Runtime runtime(fs::temp_directory_path());
    Engine::MixerSettings settings;
    settings.output = Engine::AudioOutput::Device;
    Engine::Mixer& mixer = Engine::Mixer::Start(runtime, settings);
    if (mixer.IsSilent()) {
        fmt::print("start latency: no device\n");
        return;
    }
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ALCint refresh = 0, frequency = 0;
    alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    auto clip = Engine::AudioClip::FromSamples("click", std::vector<std::int16_t>(4800, 8000), 1, 48000);
    auto& source = *runtime.GetWorld().CreateObject("sound")->AddComponent<Engine::AudioSource>();
    source.SetClip(clip);
    std::vector<double> waits;
    for (int i = 0; i < 40; ++i) {
        source.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(7 + i % 13));  // land anywhere in a period
        const auto t0 = WallClock::now();
        source.Play();
        while (source.Time() <= 0 && WallClock::now() - t0 < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        waits.push_back(std::chrono::duration<double>(WallClock::now() - t0).count());
    }
    const Summary s = Summarise(waits);
    const double period = refresh > 0 ? 1.0 / refresh : 0;
    fmt::print("start latency on '{}' ({} Hz, period {:.1f} ms): median {:.1f} ms, p95 {:.1f} ms, worst {:.1f} ms\n",
               alcGetString(device, ALC_ALL_DEVICES_SPECIFIER), frequency, period * 1e3, s.median * 1e3, s.p95 * 1e3,
               s.worst * 1e3);
}

}  // namespace

int main() {
    Engine::Log::SetConsoleEnabled(false);
    // OpenAL Soft's null device stands in for a sound card (it mixes on its own thread by
    // the wall clock, as a real one does); ALSOFT_DRIVERS=alsa (or pulse) measures a real one.
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    MeasureStartLatency();

    const fs::path folder = fs::temp_directory_path() / fmt::format("vl-av-sync-{}", getpid());
    fs::create_directories(folder);
    const fs::path clip = MakeClip(folder);
    for (bool stepped : {true, false}) {
        fmt::print("{}:\n", stepped ? "--fast (stepped 1/60 s frames)" : "real time (wall-clock frames)");
        const Summary s = Summarise(PlayAndMeasure(clip, stepped));
        fmt::print(
            "  sound after picture, |offset|: median {:.2f} ms, p95 {:.2f} ms, worst {:.2f} ms over {} flashes\n",
            s.median * 1e3, s.p95 * 1e3, s.worst * 1e3, s.count);
    }
    fs::remove_all(folder);
    return 0;
}
