// level-viewer [--scene NAME] [program options]: starts the engine and the game as the
// program does, loads the level scene "Scenes/NAME.json" (default "Level") instead of the
// first scene, and plays the level tour in it: the figure glides to the target, falls limp
// onto the ground and gets its pose back, again and again. The colliders are drawn through
// the scene's camera. Windowed, or with --headless; --fast steps time by 1/60 s a frame;
// --screenshot-dir and --quit-after work as in the program.
#include "app/FrameRun.h"
#include "app/LevelTour.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "engine/camera/ColliderView.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string scene = "Level";
    App::Options options;
    try {
        for (size_t i = 0; i < args.size(); ++i)
            if (args[i] == "--scene") {
                if (i + 1 >= args.size() || args[i + 1].empty()) throw std::invalid_argument("--scene needs a scene name");
                scene = args[i + 1];
                args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
                break;
            }
        options = App::ParseOptions(args);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "level-viewer: %s\n", e.what());
        return 64;
    }
    if (options.help) {
        std::fputs("Usage: level-viewer [--scene NAME] [options of video-levels]\n", stdout);
        std::fputs(App::UsageText().c_str(), stdout);
        return 0;
    }
    App::CatchStopSignals();
    try {
        App::Startup game(options);
        Engine::Runtime& runtime = game.Runtime();
        App::AddQuitHooks(runtime, options);
        Engine::ColliderView::Start(runtime);
        runtime.GetWorld().LoadScene(scene);
        App::LevelTour tour(runtime, {});
        return App::RunFrames(runtime.Loop(), options);
    } catch (const std::exception& e) {
        Engine::Log::Error("level-viewer: {}", e.what());
        return 1;
    }
}
