// ui-snapshot OUTDIR [RESOURCES]: starts the game headless as the program does, then
// writes a PNG of each packed window that can be shown without a level:
//   loading-screen.png           the loading screen the bootstrap state opens
//   lost-connection-screen.png   the lost-connection screen over it
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UIModule.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: ui-snapshot OUTDIR [RESOURCES]\n", stderr);
        return 64;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path resources = argc == 3 ? argv[2] : VL_DEFAULT_RESOURCES_DIR;
    try {
        std::filesystem::create_directories(out);
        Engine::Runtime runtime(resources);
        Engine::Renderer& renderer = Engine::Renderer::Start(runtime, {.headless = true});
        Engine::UIModule::Start(runtime);
        Scripts::RegisterGameComponents();
        runtime.GetWorld().LoadScene("Main");
        Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);

        driver.Advance(0.45);  // the activity indicator part way round
        renderer.SaveScreenshot(out / "loading-screen.png");

        Scripts::UI::System::UISystem::Get<Scripts::UI::Screens::LostConnectionScreen>()->Open(
            [] { Engine::Log::Info("retry"); });
        driver.Advance(0.5);
        renderer.SaveScreenshot(out / "lost-connection-screen.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ui-snapshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
