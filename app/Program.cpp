/*
 * Runs the game from parsed options to an exit code, in stages that each have their own error
 * code. The resource folder and the input script are checked first, while nothing has been built
 * that would need undoing. Then Startup is created, the quit hooks and script are attached and the
 * first scene is loaded, and after that RunFrames takes over. Errors caught at a stage are logged
 * there and end the run.
 */
#include "app/Program.h"

#include "app/ExitCodes.h"
#include "app/FrameRun.h"
#include "app/Startup.h"
#include "app/StopSignals.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InputScriptPlayer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace App {
namespace {

// The script of --input-script, read before anything starts so that a bad one costs nothing.
std::optional<Engine::InputScript> LoadInputScript(const Options& options) {
    if (options.inputScript.empty()) return std::nullopt;
    // A default-made settings value supplies the design size, because no renderer exists at this
    // point.
    const Engine::RendererSettings canvas;
    return Engine::InputScript::Load(options.inputScript,
                                     {static_cast<float>(canvas.designWidth), static_cast<float>(canvas.designHeight)});
}

}  // namespace

int RunProgram(const Options& options) {
    // Comes before the slower work, so signals are already handled during start-up; RunFrames
    // changes to a clean quit once frames run.
    CatchStopSignals();
    std::filesystem::path resources;
    try {
        resources = Startup::ResourcesFolder(options);
    } catch (const std::runtime_error& e) {
        Engine::Log::Error("{} (give a folder with --resources)", e.what());
        return Failure;
    }
    // With an error code a missing or unreadable path gives false instead of an exception, and
    // both end as Failure.
    std::error_code ec;
    if (!std::filesystem::is_directory(resources, ec)) {
        Engine::Log::Error("resource folder not found: {}", resources.string());
        return Failure;
    }
    std::optional<Engine::InputScript> inputScript;
    try {
        inputScript = LoadInputScript(options);
    } catch (const Engine::DataError& e) {
        Engine::Log::Error("input script {}", e.what());
        return BadArguments;
    }

    // Declared outside the try block because the frame stage below still needs it; it is destroyed
    // on return.
    std::unique_ptr<Startup> game;
    try {
        game = std::make_unique<Startup>(options);
        AddQuitHooks(game->Runtime(), options);
        // The script is moved out, so `inputScript` must not be read after this.
        if (inputScript) Engine::InputScriptPlayer::Start(game->Runtime(), std::move(*inputScript));
        game->LoadFirstScene();
    } catch (const std::exception& e) {
        Engine::Log::Error("start-up failed: {}", e.what());
        return Failure;
    }

    try {
        const int code = RunFrames(game->Runtime().Loop(), options);
        // Done after the last frame and while the runtime still exists. A runtime without a mixer
        // is skipped, and a frame that throws goes past this line.
        if (auto* mixer = game->Runtime().Find<Engine::Mixer>()) mixer->EndRecording();
        return code;
    } catch (const std::exception& e) {
        Engine::Log::Error("stopped by an error: {}", e.what());
        return FrameFailed;
    }
}

}  // namespace App
