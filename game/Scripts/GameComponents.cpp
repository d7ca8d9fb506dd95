/*
 * Ties the names written in templates and scenes to the C++ component classes they stand for. One
 * function does it all: two engine calls register the UI and physics sets, then a line per class
 * adds the remaining engine components, the services, the windows and the gameplay components. The
 * includes are needed because each registration names a concrete class.
 */
#include "game/Scripts/GameComponents.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/ui/UIModule.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Game/Cameras/GameCamera.h"
#include "game/Scripts/Game/Player/PlayerLevelProgress.h"
#include "game/Scripts/Game/Player/PlayerLevelProgressView.h"
#include "game/Scripts/Game/Player/Ragdoll.h"
#include "game/Scripts/Game/StaticData/LevelStaticData.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"
#include "game/Scripts/Infrastructure/Services/Ads/AdsService.h"
#include "game/Scripts/Infrastructure/Services/Analytics/AnalyticsService.h"
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/ApplicationCycleService.h"
#include "game/Scripts/Infrastructure/Services/AssetsManager/AssetsService.h"
#include "game/Scripts/Infrastructure/Services/Audio/AudioData.h"
#include "game/Scripts/Infrastructure/Services/Audio/AudioService.h"
#include "game/Scripts/Infrastructure/Services/Audio/Sound.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/Pool/PoolService.h"
#include "game/Scripts/UI/Animator/PulseAnimator.h"
#include "game/Scripts/UI/Animator/StandardPopupAnimator.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Popups/SwitchableButton.h"
#include "game/Scripts/UI/Screens/CoinsView.h"
#include "game/Scripts/UI/Screens/GameScreen.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LoseScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/Screens/StartScreen.h"
#include "game/Scripts/UI/Screens/TapToStartScreen.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/Screens/WinScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "game/Scripts/UI/Utilities/FpsController.h"
#include "game/Scripts/UI/Utilities/SafeArea.h"

namespace Scripts {

// Has to run before the first template or scene that uses these names is loaded, the one holding
// GameStarter included. A new component needs its include above and a line here.
void RegisterGameComponents() {
    using Engine::ComponentTypes::Register;
    Engine::RegisterUIComponents();       // the game's layouts are made of them
    Engine::RegisterPhysicsComponents();  // and its level scenes of these
    // The string is the lookup key and is independent of the C++ name: renaming a class leaves
    // existing layouts working, while changing the string breaks those that use it. Namespaces are
    // not part of the key, so two classes with the same short name would need different strings.
    Register<Engine::Animation>("Animation");
    Register<Engine::Camera>("Camera");
    Register<Infrastructure::Initialization::GameStarter>("GameStarter");
    // Services are registered by their concrete class, whereas the controllers ask the container
    // for the interface, such as IAdsService, and so do not depend on the class named here.
    Register<Infrastructure::Services::Analytics::AnalyticsService>("AnalyticsService");
    Register<Infrastructure::Services::Ads::AdsService>("AdsService");
    Register<Infrastructure::Services::AssetsManager::AssetsService>("AssetsService");
    Register<Infrastructure::Services::Audio::AudioService>("AudioService");
    Register<Infrastructure::Services::Audio::AudioData>("AudioData");
    Register<Infrastructure::Services::Audio::Sound>("Sound");
    Register<Engine::AudioSource>("AudioSource");
    Register<Infrastructure::Services::ApplicationCycle::ApplicationCycleService>("ApplicationCycleService");
    Register<Infrastructure::Services::CoroutineRunner::CoroutineRunnerService>("CoroutineRunnerService");
    Register<Infrastructure::Services::Pool::PoolService>("PoolService");
    Register<Engine::VideoPlayer>("VideoPlayer");
    Register<UI::System::UISystem>("UISystem");
    Register<UI::Animator::StandardPopupAnimator>("StandardPopupAnimator");
    Register<UI::Animator::PulseAnimator>("PulseAnimator");
    // Controllers fetch windows by type through UISystem in their constructors and fail when one
    // is missing, so a window has to be creatable from its layout before a game is made.
    Register<UI::Screens::LoadingScreen>("LoadingScreen");
    Register<UI::Screens::LostConnectionScreen>("LostConnectionScreen");
    Register<UI::Screens::VideoScreen>("VideoScreen");
    Register<UI::Screens::StartScreen>("StartScreen");
    Register<UI::Screens::TapToStartScreen>("TapToStartScreen");
    Register<UI::Screens::GameScreen>("GameScreen");
    Register<UI::Screens::LevelScreen>("LevelScreen");
    Register<UI::Screens::CoinsView>("CoinsView");
    Register<UI::Screens::InputScreen>("InputScreen");
    Register<UI::Screens::WinScreen>("WinScreen");
    Register<UI::Screens::LoseScreen>("LoseScreen");
    Register<UI::Popups::SettingsPopup>("SettingsPopup");
    Register<UI::Popups::SwitchableButton>("SwitchableButton");
    // The progress source and its view are separate components that templates do not link; the
    // view gets its source at run time through Setup.
    Register<Game::Player::PlayerLevelProgress>("PlayerLevelProgress");
    Register<Game::Player::PlayerLevelProgressView>("PlayerLevelProgressView");
    // Reads its glider, bone root and main collider from template fields, so those field names are
    // as fixed as the component name.
    Register<Game::Player::Ragdoll>("Ragdoll");
    Register<Game::Cameras::GameCamera>("GameCamera");
    // Needs no link to the camera in the scene data, because it searches the loaded scenes for a
    // GameCamera on each request.
    Register<Game::StaticData::LevelStaticData>("LevelStaticData");
    Register<UI::Utilities::SafeArea>("SafeArea");
    Register<UI::Utilities::FpsController>("FpsController");
}

}  // namespace Scripts
