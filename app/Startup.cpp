#include "app/Startup.h"

#include "app/ResourceLocation.h"
#include "app/StopSignals.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Random.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Display.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FullScreen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIModule.h"
#include "engine/video/VideoSettings.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/ProjectSettingsSource.h"
#include "sdk/Attribution/Attribution.h"
#include "sdk/Mediation/MediationSdk.h"

#include <random>

namespace App {
namespace {

constexpr const char* FirstScene = "Main";

// The window (or the off-screen canvas), the UI on it, and the screenshot schedule.
void StartDisplay(Engine::Runtime& runtime, const Options& options) {
    Engine::RendererSettings settings{.headless = options.headless};
    if (const std::string& name = Quenby::ToolKit::ProjectSettings::I().AppName; !name.empty()) settings.title = name;
    if (runtime.GetResources().Exists("UI/Icons/AppIcon", ".png"))
        settings.icon = runtime.GetResources().FileOf("UI/Icons/AppIcon", ".png");
    Engine::Renderer& renderer = Engine::Renderer::Start(runtime, settings);
    Engine::FullScreen::Start(runtime);
    if (options.safeArea) {
        const auto& a = *options.safeArea;
        Engine::Display::Of(runtime).OverrideSafeArea(Engine::RectF{a[0], a[1], a[2], a[3]});
    }
    if (!options.screenshotDir.empty()) renderer.ScheduleScreenshots(options.screenshotDir, options.screenshotEvery);
    Engine::UIModule::Start(runtime);
}

// Headless runs mix on the loopback device by game time; a window plays on the system's
// device. After the display: a window that cannot open makes the run headless.
void StartSound(Engine::Runtime& runtime, const Options& options) {
    const Engine::Renderer* renderer = runtime.Find<Engine::Renderer>();
    const bool windowed = renderer ? renderer->Windowed() : !options.headless;
    Engine::MixerSettings settings;
    settings.output = windowed ? Engine::AudioOutput::Device : Engine::AudioOutput::Loopback;
    settings.recordFile = options.audioOut;
    settings.stopWaiting = &StopRequested();
    Engine::Mixer::Start(runtime, settings);
}

// After the display: the mediation stand-in draws its ads through the renderer.
void ConfigureSdks(const Options& options) {
    Sdk::Mediation::MediationSdk& mediation = Sdk::Mediation::MediationSdk::Current();
    Sdk::Mediation::TestSettings settings = mediation.GetTestSettings();
    options.ads.ApplyTo(settings);
    mediation.SetTestSettings(settings);
    if (!options.outbox.empty()) Sdk::Attribution::Attribution::SetDefaultOutboxFile(options.outbox);
}

}  // namespace

std::filesystem::path Startup::ResourcesFolder(const Options& options) {
    if (!options.resources.empty()) return options.resources;
    return ResourceLocation::OfThisProgram().Find();
}

Startup::Startup(const Options& options, Facilities facilities) {
    Scripts::ResetProcessState();
    Scripts::Infrastructure::StateMachine::States::BootstrapState::OverrideBuildType(options.buildType);
    _runtime = std::make_unique<Engine::Runtime>(ResourcesFolder(options));
    try {
        Engine::Runtime& runtime = *_runtime;
        const bool game = facilities == Facilities::Game;
        if (game)
            Engine::Preferences::Open(runtime,
                                      options.prefs.empty() ? Engine::Preferences::DefaultFile() : options.prefs);
        if (options.offline) Engine::Reachability::SetForcedOffline(true);
        // Stepped frames follow game time exactly only if playback waits for the decoder.
        Engine::VideoSettings& video = runtime.Attach(std::make_unique<Engine::VideoSettings>());
        video.waitForDecoder = options.fast;
        video.decoderThreads = options.decoderThreads;
        // A player gets fresh draws each run; a run with stepped time keeps the fixed seed
        // so that it repeats exactly.
        if (!options.fast) Engine::Random::Seed(std::random_device{}());
        if (game) {
            Engine::EventPump::Of(runtime);
            Scripts::RegisterGameComponents();
            Scripts::LoadProjectSettingsFrom(runtime.GetResources());
            Scripts::Config::Settings::SetLevelMode(options.mode);
            StartDisplay(runtime, options);
            StartSound(runtime, options);
            ConfigureSdks(options);
        }
    } catch (...) {
        Scripts::ResetProcessState();
        throw;
    }
}

Startup::~Startup() {
    Scripts::ResetProcessState();
    _runtime.reset();
}

void Startup::LoadFirstScene() { _runtime->GetWorld().LoadScene(FirstScene); }

}  // namespace App
