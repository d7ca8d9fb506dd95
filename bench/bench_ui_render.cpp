// The cost of drawing the game's windows off-screen: one whole picture of the
// design canvas (1080 x 1920) through the software renderer, read back as a screenshot
// would be, and the layout walk alone.
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UITree.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/UISystemInstaller.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Scripts;

App::Options HeadlessOptions() {
    App::Options options;
    options.headless = true;
    options.resources = VL_RESOURCES_DIR;
    return options;
}

// The fixture each benchmark builds before its timed loop, so start-up and the opening of the
// first screen are not measured. The screen is opened last, once both installers have run.
struct Game {
    Game() : startup(HeadlessOptions()), runtime(startup.Runtime()) {
        // This runs after the member initialisers, so it does not quiet console output from
        // building startup itself.
        Engine::Log::SetConsoleEnabled(false);
        renderer = Engine::Renderer::Find(runtime);
        Infrastructure::Initialization::Installers::InstantiatorInstaller().InstallBindings();
        Infrastructure::Initialization::Installers::UISystemInstaller(runtime.GetWorld().CreateObject("Infrastructure"))
            .InstallBindings();
        UI::System::UISystem::Get<UI::Screens::LoadingScreen>()->Open();
    }
    // Must stay declared before runtime: members are initialised in declaration order, and runtime
    // is bound to what startup.Runtime() returns.
    App::Startup startup;
    Engine::Runtime& runtime;
    Engine::Renderer* renderer = nullptr;
};

void BM_LoadingScreenPicture(benchmark::State& state) {
    Game game;
    for (auto _ : state) benchmark::DoNotOptimize(game.renderer->Capture());
}
BENCHMARK(BM_LoadingScreenPicture)->Unit(benchmark::kMillisecond);

void BM_LostConnectionOverLoadingPicture(benchmark::State& state) {
    Game game;
    // Opened after the loading screen from Game's constructor and before timing starts; the
    // callback does nothing.
    UI::System::UISystem::Get<UI::Screens::LostConnectionScreen>()->Open([] {});
    for (auto _ : state) benchmark::DoNotOptimize(game.renderer->Capture());
}
BENCHMARK(BM_LostConnectionOverLoadingPicture)->Unit(benchmark::kMillisecond);

void BM_LayoutWalk(benchmark::State& state) {
    Game game;
    UI::System::UISystem::Get<UI::Screens::LostConnectionScreen>()->Open([] {});
    // Kept outside the loop so that storage gained in one pass can be reused by the next, instead
    // of being allocated anew in each iteration.
    std::vector<Engine::UINode> nodes;
    for (auto _ : state) {
        // Called directly with the design canvas size, without Capture, so no picture is read back
        // here.
        Engine::UITree::Collect(game.runtime.GetWorld(), {1080, 1920}, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(BM_LayoutWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
