#include "app/Program.h"

#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InputScriptPlayer.h"
#include "engine/video/VideoSettings.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>

namespace App {
namespace {

std::atomic<bool> g_stopSignal{false};

void OnStopSignal(int) { g_stopSignal = true; }

constexpr float FastFrameSeconds = 1.0f / 60.0f;

// Quit on SIGINT or SIGTERM, on the window's close, and after --quit-after.
void AddQuitHooks(Engine::Runtime& runtime, const Options& options) {
    // A signal also ends a wait for the video decoder (--fast) at once.
    if (auto* video = runtime.Find<Engine::VideoSettings>()) video->stopWaiting = &g_stopSignal;
    Engine::FrameLoop& loop = runtime.Loop();
    loop.AddHook(Engine::FramePhase::Input, [&loop] {
        if (g_stopSignal) loop.RequestQuit(0);
    });
    Engine::EventPump::Of(runtime).QuitRequested.Add([&loop] { loop.RequestQuit(0); });
    if (options.quitAfter) {
        const double limit = *options.quitAfter;
        loop.AddHook(Engine::FramePhase::EndOfFrame, [&loop, limit] {
            if (loop.GetClock().UnscaledTimeSinceStart() >= limit) loop.RequestQuit(0);
        });
    }
}

// The script of --input-script, read before anything starts so that a bad one costs nothing.
std::optional<Engine::InputScript> LoadInputScript(const Options& options) {
    if (options.inputScript.empty()) return std::nullopt;
    const Engine::RendererSettings canvas;
    return Engine::InputScript::Load(options.inputScript,
                                     {static_cast<float>(canvas.designWidth), static_cast<float>(canvas.designHeight)});
}

}  // namespace

int RunProgram(const Options& options) {
    const std::filesystem::path resources = Startup::ResourcesFolder(options);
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

    // A closed terminal (SIGHUP) quits as cleanly as Ctrl-C and SIGTERM, saving progress.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);

    std::unique_ptr<Startup> game;
    try {
        game = std::make_unique<Startup>(options);
        AddQuitHooks(game->Runtime(), options);
        if (inputScript) Engine::InputScriptPlayer::Start(game->Runtime(), std::move(*inputScript));
        game->LoadFirstScene();
    } catch (const std::exception& e) {
        Engine::Log::Error("start-up failed: {}", e.what());
        return 1;
    }

    Engine::FrameLoop& loop = game->Runtime().Loop();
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
    return loop.ExitCode();
}

}  // namespace App
