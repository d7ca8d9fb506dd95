#include "app/Program.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Display.h"
#include "engine/platform/EventPump.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/templates/Template.h"
#include "engine/ui/UIModule.h"
#include "engine/video/VideoSettings.h"
#include "game/Scripts/GameComponents.h"
#include "sdk/Attribution/Attribution.h"
#include "sdk/Mediation/MediationSdk.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>

namespace App {
namespace {

std::atomic<bool> g_stopSignal{false};

void OnStopSignal(int) { g_stopSignal = true; }

constexpr float FastFrameSeconds = 1.0f / 60.0f;
constexpr const char* FirstScene = "Main";

// The window (or the off-screen canvas), the UI on it, and the screenshot schedule.
void StartDisplay(Engine::Runtime& runtime, const Options& options) {
    Engine::Renderer& renderer = Engine::Renderer::Start(runtime, {.headless = options.headless});
    if (options.safeArea) {
        const auto& a = *options.safeArea;
        Engine::Display::Of(runtime).OverrideSafeArea(Engine::RectF{a[0], a[1], a[2], a[3]});
    }
    if (!options.screenshotDir.empty()) renderer.ScheduleScreenshots(options.screenshotDir, options.screenshotEvery);
    Engine::UIModule::Start(runtime);
}

// Headless runs mix on the loopback device by game time; a window plays on the system's device.
void StartSound(Engine::Runtime& runtime, const Options& options) {
    Engine::MixerSettings settings;
    settings.output = options.headless ? Engine::AudioOutput::Loopback : Engine::AudioOutput::Device;
    settings.recordFile = options.audioOut;
    Engine::Mixer::Start(runtime, settings);
}

// After the display: the mediation stand-in draws its ads through the renderer.
void ConfigureSdks(const Options& options) {
    Sdk::Mediation::MediationSdk& mediation = Sdk::Mediation::MediationSdk::Current();
    Sdk::Mediation::TestSettings settings = mediation.GetTestSettings();
    options.ads.ApplyTo(settings);
    mediation.SetTestSettings(settings);
    if (!options.outbox.empty()) Sdk::Attribution::Attribution::SetDefaultOutboxFile(options.outbox);
}

}  // namespace

std::filesystem::path DefaultResourcesFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = exe.parent_path().parent_path() / "share" / "video-levels" / "resources";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return VL_DEFAULT_RESOURCES_DIR;
}

int RunProgram(const Options& options) {
    const std::filesystem::path resources = options.resources.empty() ? DefaultResourcesFolder() : options.resources;
    std::error_code ec;
    if (!std::filesystem::is_directory(resources, ec)) {
        Engine::Log::Error("resource folder not found: {}", resources.string());
        return 1;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    auto runtime = std::make_unique<Engine::Runtime>(resources);
    Engine::Preferences::Open(*runtime, options.prefs.empty() ? Engine::Preferences::DefaultFile() : options.prefs);
    if (options.offline) Engine::Reachability::SetForcedOffline(true);
    Engine::FrameLoop& loop = runtime->Loop();
    loop.AddHook(Engine::FramePhase::Input, [&loop] {
        if (g_stopSignal) loop.RequestQuit(0);
    });
    Engine::EventPump::Of(*runtime).QuitRequested.Add([&loop] { loop.RequestQuit(0); });
    if (options.quitAfter) {
        const double limit = *options.quitAfter;
        loop.AddHook(Engine::FramePhase::EndOfFrame, [&loop, limit] {
            if (loop.GetClock().UnscaledTimeSinceStart() >= limit) loop.RequestQuit(0);
        });
    }

    // Stepped frames follow game time exactly only if playback waits for the decoder.
    if (options.fast) runtime->Attach(std::make_unique<Engine::VideoSettings>()).waitForDecoder = true;

    Scripts::RegisterGameComponents();
    try {
        StartSound(*runtime, options);
        StartDisplay(*runtime, options);
        ConfigureSdks(options);
        runtime->GetWorld().LoadScene(FirstScene);
    } catch (const std::exception& e) {
        Engine::Log::Error("start-up failed: {}", e.what());
        return 1;
    }

    try {
        if (options.fast) {
            Engine::ManualDriver driver(loop, FastFrameSeconds);
            while (!loop.QuitRequested()) driver.Step();
        } else {
            Engine::RealTimeDriver(loop).Run();
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("stopped by an error: {}", e.what());
        return 2;
    }
    const int code = loop.ExitCode();
    runtime.reset();
    return code;
}

}  // namespace App
