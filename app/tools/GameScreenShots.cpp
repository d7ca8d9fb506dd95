/*
 * Poses the game's windows one after another and saves a picture of each, moving time forward by
 * hand so that each window has settled first. Every window is closed again before the next pose,
 * since one left open could show up in later pictures. The safe area, coins and music setting are
 * not put back afterwards.
 */
#include "app/tools/GameScreenShots.h"

#include "engine/loop/Drivers.h"
#include "engine/platform/Display.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/UI/Animator/StandardPopupAnimator.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Screens/GameScreen.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/Screens/LoseScreen.h"
#include "game/Scripts/UI/Screens/StartScreen.h"
#include "game/Scripts/UI/Screens/TapToStartScreen.h"
#include "game/Scripts/UI/Screens/WinScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace App::Tools {

using namespace Scripts::UI::Screens;
using Scripts::UI::Popups::SettingsPopup;
using Scripts::UI::System::UISystem;

void SaveGameScreenShots(Engine::Runtime& runtime, Engine::ManualDriver& driver, const std::filesystem::path& out) {
    Engine::Renderer& renderer = *Engine::Renderer::Find(runtime);
    // The 60 pixels below and 90 above leave 1770 of a height of 1920.
    Engine::Display::Of(runtime).OverrideSafeArea(Engine::RectF{0, 60, 1080, 1770});
    // Read once, so that each opening of the level screen shows the same level.
    const int level = Scripts::Data::Progress::CurrentLevel().Value();
    Scripts::Data::Progress::Coins().SetValue(1250);
    // Past a frame, so that the safe area and the pulses have been applied.
    auto shoot = [&](const char* name, double seconds = 0.5) {
        driver.Advance(seconds);
        renderer.SaveScreenshot(out / name);
    };
    // A window on its own, closed again after its picture.
    auto shootAlone = [&](auto* window, const char* name) {
        window->Open();
        shoot(name);
        window->Close();
    };

    auto* start = UISystem::Get<StartScreen>();
    start->SetupGameName(Quenby::ToolKit::ProjectSettings::I().AppName);
    shootAlone(start, "start-screen.png");
    shootAlone(UISystem::Get<TapToStartScreen>(), "tap-to-start-screen.png");
    shootAlone(UISystem::Get<GameScreen>(), "game-screen.png");

    auto* levelScreen = UISystem::Get<LevelScreen>();
    levelScreen->Open(level);
    levelScreen->EnableRestartButton();
    shoot("level-screen.png");
    levelScreen->Close();

    auto* input = UISystem::Get<InputScreen>();
    // Opened before the level screen, so that it lies under it.
    input->Open();
    levelScreen->Open(level);
    shoot("hold-to-play.png", 0.9);  // the hint near the top of its pulse
    levelScreen->Close();
    input->Close();

    shootAlone(UISystem::Get<WinScreen>(), "win-screen.png");
    shootAlone(UISystem::Get<LoseScreen>(), "lose-screen.png");

    // Switched off before the popup opens, so that the popup shows it that way from the start.
    Scripts::Data::Prefs::MusicEnabled().SetValue(false);
    levelScreen->Open(level);
    auto* settings = UISystem::Get<SettingsPopup>();
    settings->Open();
    // The wait follows the popup's own opening time plus a margin, so the picture still shows it
    // fully open if that duration is changed.
    shoot("settings-popup.png", Scripts::UI::Animator::StandardPopupAnimator::OpenDuration + 0.2);
    settings->ForceClose();
    levelScreen->Close();
}

}  // namespace App::Tools
