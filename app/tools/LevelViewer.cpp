// level-viewer [--scene NAME] [options of video-levels]: plays the level tour in a level
// scene and draws its colliders (see its --help).
#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/FrameRun.h"
#include "app/LevelTour.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "app/StopSignals.h"
#include "engine/camera/ColliderView.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string scene = "Level";
    App::Options options;
    auto parser =
        App::NewCommandLine("level-viewer",
                            "Starts the engine and the game as video-levels does, loads the level scene\n"
                            "Scenes/NAME.json instead of the first scene and plays the level tour in it: the\n"
                            "figure glides to the target, falls limp onto the ground and gets its pose back,\n"
                            "again and again. The colliders are drawn through the scene's camera.");
    // A CLI11 validator returns an error text, and an empty one accepts the value, so an empty
    // NAME is refused while parsing, before the engine starts.
    parser->add_option("--scene", scene, "the level scene to load (default Level)")
        ->type_name("NAME")
        ->check(CLI::Validator([](std::string& name) { return name.empty() ? "needs a scene name" : ""; }, "", "name"));
    App::AddGameOptions(*parser, options);
    // The parser holds references to `scene` and `options` and fills them here, so neither has its
    // final value earlier. An exit code ends the program before any signal handling or startup.
    if (const auto exitCode = App::ReadCommandLine(*parser, argc, argv)) return *exitCode;
    App::CatchStopSignals();
    try {
        // `game` is declared first and so destroyed last: `runtime` refers into it, and the tour
        // built on that runtime goes before it.
        App::Startup game(options);
        Engine::Runtime& runtime = game.Runtime();
        App::AddQuitHooks(runtime, options);
        Engine::ColliderView::Start(runtime);
        runtime.GetWorld().LoadScene(scene);
        // A named local, so that the tour lives until RunFrames returns.
        App::LevelTour tour(runtime, {});
        return App::RunFrames(runtime.Loop(), options);
    } catch (const std::exception& e) {
        // By now unwinding has destroyed the tour and the game, so only the message and the exit
        // code are left.
        Engine::Log::Error("level-viewer: {}", e.what());
        return App::Failure;
    }
}
