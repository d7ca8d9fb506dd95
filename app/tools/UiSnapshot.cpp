// ui-snapshot OUTDIR [RESOURCES]: starts the game headless as the program does, then
// writes a PNG of each packed window that can be shown without a level:
//   loading-screen.png           the loading screen the bootstrap state opens
//   lost-connection-screen.png   the lost-connection screen over it
//   test-interstitial.png        the mediation stand-in's test interstitial over the game,
//                                shown through the game's ads service
// and then the game screens over the level's video (App::Tools::SaveGameScreenShots).
// It keeps its preferences and analytics outbox in a temporary folder: the player's own
// are neither read nor changed, and every run starts from the same level and coins.
#include "app/Startup.h"
#include "app/tools/GameScreenShots.h"
#include "engine/core/Log.h"
#include "engine/loop/Drivers.h"
#include "engine/render/Renderer.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Scripts/Infrastructure/Services/Ads/IAdsService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "sdk/Mediation/MediationSdk.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

int main(int argc, char** argv) {
    constexpr const char* Usage = "usage: ui-snapshot OUTDIR [RESOURCES]\n";
    if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // An option is never taken for a folder to create.
    const bool optionGiven = (argc >= 2 && argv[1][0] == '-') || (argc == 3 && argv[2][0] == '-');
    if (argc < 2 || argc > 3 || optionGiven) {
        std::fputs(Usage, stderr);
        return 64;
    }
    const std::filesystem::path out = argv[1];
    App::Options options;
    options.headless = true;
    // The pictures need no level list from the network, whatever the build.
    options.buildType = Scripts::Config::BuildType::GetVideosFromResources;
    if (argc == 3) options.resources = argv[2];
    // Every load fills and every show displays, so the picture does not depend on the draw.
    options.ads.fillChance = 1;
    options.ads.loadFailureChance = 0;
    options.ads.displayFailureChance = 0;
    std::error_code ignored;
    const std::filesystem::path dataFolder =
        std::filesystem::temp_directory_path() / ("ui-snapshot-" + std::to_string(::getpid()));
    options.prefs = dataFolder / "prefs.json";
    options.outbox = dataFolder / "outbox.jsonl";
    int exitCode = 0;
    try {
        std::filesystem::create_directories(out);
        std::filesystem::create_directories(dataFolder);
        App::Startup game(options);
        Engine::Runtime& runtime = game.Runtime();
        Engine::Renderer& renderer = *Engine::Renderer::Find(runtime);
        game.LoadFirstScene();
        Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);

        driver.Advance(0.45);  // the activity indicator part way round
        renderer.SaveScreenshot(out / "loading-screen.png");

        auto* lostConnection = Scripts::UI::System::UISystem::Get<Scripts::UI::Screens::LostConnectionScreen>();
        lostConnection->Open([] { Engine::Log::Info("retry"); });
        driver.Advance(0.5);
        renderer.SaveScreenshot(out / "lost-connection-screen.png");
        lostConnection->Close();  // it would cover every later picture

        using Scripts::Infrastructure::Services::Ads::IAdsService;
        auto ads = Scripts::Infrastructure::Services::DiContainer::Get<IAdsService>();
        for (int frame = 0; !(ads->IsReady() && ads->IsInterstitialAvailable()); ++frame) {
            if (frame > 600) throw std::runtime_error("no interstitial was ready after 10 seconds");
            driver.Step();
        }
        ads->AsyncShowInterstitial(Quenby::ToolKit::ProjectSettings::I().GetInterstitialKey(0),
                                   Engine::CancellationToken::None())
            .Forget();
        driver.Advance(1.5);  // the countdown running, the close button not yet live
        if (!Sdk::Mediation::MediationSdk::Current().Card()) throw std::runtime_error("the test interstitial did not show");
        renderer.SaveScreenshot(out / "test-interstitial.png");

        for (int frame = 0; Sdk::Mediation::MediationSdk::Current().Card(); ++frame) {
            if (frame > 1800) throw std::runtime_error("the test interstitial did not close after 30 seconds");
            driver.Step();
        }
        App::Tools::SaveGameScreenShots(runtime, driver, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ui-snapshot: %s\n", e.what());
        exitCode = 1;
    }
    std::filesystem::remove_all(dataFolder, ignored);
    return exitCode;
}
