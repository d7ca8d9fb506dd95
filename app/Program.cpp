#include "app/Program.h"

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
#include "engine/ui/InputScriptPlayer.h"
#include "engine/ui/UIModule.h"
#include "engine/video/VideoSettings.h"
#include "game/Scripts/GameComponents.h"
#include "sdk/Attribution/Attribution.h"
#include "sdk/Mediation/MediationSdk.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <optional>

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

// After the display: the mediation stand-in draws its ads through the renderer.
void ConfigureSdks(const Options& options) {
    Sdk::Mediation::MediationSdk& mediation = Sdk::Mediation::MediationSdk::Current();
    Sdk::Mediation::TestSettings settings = mediation.GetTestSettings();
    options.ads.ApplyTo(settings);
    mediation.SetTestSettings(settings);
    if (!options.outbox.empty()) Sdk::Attribution::Attribution::SetDefaultOutboxFile(options.outbox);
}

// The script of --input-script, read before anything starts so that a bad one costs nothing.
std::optional<Engine::InputScript> LoadInputScript(const Options& options) {
    if (options.inputScript.empty()) return std::nullopt;
    const Engine::RendererSettings canvas;
    return Engine::InputScript::Load(options.inputScript,
                                     {static_cast<float>(canvas.designWidth), static_cast<float>(canvas.designHeight)});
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
    std::optional<Engine::InputScript> inputScript;
    try {
        inputScript = LoadInputScript(options);
    } catch (const Engine::InputScriptError& e) {
        Engine::Log::Error("input script {}", e.what());
        return 64;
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
        StartDisplay(*runtime, options);
        if (inputScript) Engine::InputScriptPlayer::Start(*runtime, std::move(*inputScript));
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
