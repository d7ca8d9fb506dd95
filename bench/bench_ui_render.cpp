// The cost of drawing the game's windows off-screen: one whole picture of the
// design canvas (1080 x 1920) through the software renderer, read back as a screenshot
// would be, and the layout walk alone.
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UITree.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/UISystemInstaller.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Scripts;

struct Game {
    Game() : runtime(VL_RESOURCES_DIR) {
        Engine::Log::SetConsoleEnabled(false);
        Infrastructure::Services::DiContainer::ResetForTests();
        RegisterGameComponents();
        renderer = &Engine::Renderer::Start(runtime, {.headless = true});
        Engine::UIModule::Start(runtime);
        Infrastructure::Initialization::Installers::InstantiatorInstaller().InstallBindings();
        Infrastructure::Initialization::Installers::UISystemInstaller(runtime.GetWorld().CreateObject("Infrastructure"))
            .InstallBindings();
        UI::System::UISystem::Get<UI::Screens::LoadingScreen>()->Open();
    }
    ~Game() { Infrastructure::Services::DiContainer::ResetForTests(); }
    Engine::Runtime runtime;
    Engine::Renderer* renderer = nullptr;
};

void BM_LoadingScreenPicture(benchmark::State& state) {
    Game game;
    for (auto _ : state) benchmark::DoNotOptimize(game.renderer->Capture());
}
BENCHMARK(BM_LoadingScreenPicture)->Unit(benchmark::kMillisecond);

void BM_LostConnectionOverLoadingPicture(benchmark::State& state) {
    Game game;
    UI::System::UISystem::Get<UI::Screens::LostConnectionScreen>()->Open([] {});
    for (auto _ : state) benchmark::DoNotOptimize(game.renderer->Capture());
}
BENCHMARK(BM_LostConnectionOverLoadingPicture)->Unit(benchmark::kMillisecond);

void BM_LayoutWalk(benchmark::State& state) {
    Game game;
    UI::System::UISystem::Get<UI::Screens::LostConnectionScreen>()->Open([] {});
    std::vector<Engine::UINode> nodes;
    for (auto _ : state) {
        Engine::UITree::Collect(game.runtime.GetWorld(), {1080, 1920}, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(BM_LayoutWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
