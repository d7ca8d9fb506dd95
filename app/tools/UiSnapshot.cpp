// ui-snapshot OUTDIR [RESOURCES]: starts the game headless as the program does, then
// writes a PNG of each packed window that can be shown without a level:
//   loading-screen.png           the loading screen the bootstrap state opens
//   lost-connection-screen.png   the lost-connection screen over it
//   test-interstitial.png        the mediation stand-in's test interstitial over the game,
//                                shown through the game's ads service
// and then the game screens over the level's video (App::Tools::SaveGameScreenShots).
// It keeps its preferences and analytics outbox in a temporary folder: the player's own
// are neither read nor changed, and every run starts from the same level and coins.
#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/Startup.h"
#include "app/StopSignals.h"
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

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

int main(int argc, char** argv) {
    std::filesystem::path out;
    App::Options options;
    auto parser =
        App::NewCommandLine("ui-snapshot",
                            "Starts the game headless and writes a PNG of each packed window into OUTDIR: the\n"
                            "loading screen, the lost-connection screen, the test interstitial and the game\n"
                            "screens over a level's video. The player's preferences and outbox are not touched.");
    parser->add_option("OUTDIR", out, "the folder to write the pictures into (made if missing)")->required();
    parser->add_option("RESOURCES", options.resources,
                       "the game's resource folder (default: the one built or installed)");
    if (const auto exitCode = App::ReadCommandLine(*parser, argc, argv)) return *exitCode;
    App::CatchStopSignals();
    options.headless = true;
    // The pictures need no level list from the network, whatever the build.
    options.buildType = Scripts::Config::BuildType::GetVideosFromResources;
    // Every load fills and every show displays, so the picture does not depend on the draw.
    options.ads.fillChance = 1;
    options.ads.loadFailureChance = 0;
    options.ads.displayFailureChance = 0;
    std::error_code ignored;
    const std::filesystem::path dataFolder =
        std::filesystem::temp_directory_path() / ("ui-snapshot-" + std::to_string(::getpid()));
    options.prefs = dataFolder / "prefs.json";
    options.outbox = dataFolder / "outbox.jsonl";
    int exitCode = App::Success;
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
        if (!Sdk::Mediation::MediationSdk::Current().Card())
            throw std::runtime_error("the test interstitial did not show");
        renderer.SaveScreenshot(out / "test-interstitial.png");

        for (int frame = 0; Sdk::Mediation::MediationSdk::Current().Card(); ++frame) {
            if (frame > 1800) throw std::runtime_error("the test interstitial did not close after 30 seconds");
            driver.Step();
        }
        App::Tools::SaveGameScreenShots(runtime, driver, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ui-snapshot: %s\n", e.what());
        exitCode = App::Failure;
    }
    std::filesystem::remove_all(dataFolder, ignored);
    return exitCode;
}
