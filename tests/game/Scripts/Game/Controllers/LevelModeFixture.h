#pragma once
#include "engine/platform/ScriptedKeys.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIRect.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/Infrastructure/Services/Analytics/IAnalyticsService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityVideoLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/VideoLevelState.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "game/Scripts/UI/WindowBase/Window.h"
#include "support/GameFlowFixture.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingAudioService.h"

#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace GameTests {

// Writes the level events into the journal.
class RecordingAnalytics : public Scripts::Infrastructure::Services::Analytics::IAnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<std::string>& journal) : _journal(journal) {}
    void AdShown(const std::string&) override {}
    void AdFailed(const std::string&) override {}
    void LevelStarted(int level) override { _journal.push_back(fmt::format("LevelStarted({})", level)); }
    void LevelCompleted(int level) override { _journal.push_back(fmt::format("LevelCompleted({})", level)); }

private:
    std::vector<std::string>& _journal;
};

// Loads levels as the game does; before its first load it runs `beforeFirstLoad` (the
// services are installed by then, and a test may replace some).
class LoadLevelAfterHook : public Scripts::Infrastructure::StateMachine::States::LoadLevelState {
public:
    explicit LoadLevelAfterHook(Scripts::Infrastructure::StateMachine::Machine::IGameStateMachine& machine)
        : LoadLevelState(machine) {}
    std::function<void()> beforeFirstLoad;

protected:
    void OnEnter() override {
        if (auto hook = std::exchange(beforeFirstLoad, nullptr)) hook();
        LoadLevelState::OnEnter();
    }
};

// The whole game in one level mode, with the stored level and coins given, the sounds and
// level events written into `journal` (with the changes of the coins and the stored
// level, and the openings of the windows the test follows), and pointer input scripted
// through the platform's event path.
class LevelModeTest : public TestSupport::GameFlowFixture {
protected:
    using Machine = Scripts::Infrastructure::StateMachine::Machine::GameStateMachine;

    void StartMode(Scripts::Config::LevelMode mode, int storedLevel, int coins = 0,
                   std::function<void()> replaceServices = nullptr) {
        using namespace Scripts::Infrastructure::StateMachine::States;
        using Scripts::Infrastructure::Services::DiContainer;
        WriteResource("Scenes/Main.json", R"({ "objects": [] })");
        StartGame(storedLevel);
        BootstrapState::OverrideBuildType(_buildType);
        Runtime().Find<Engine::Preferences>()->SetInt("Coins", coins);
        Scripts::Config::Settings::SetLevelMode(mode);
        pointer = std::make_unique<Engine::ScriptedPointer>(Runtime());
        keys = std::make_unique<Engine::ScriptedKeys>(Runtime());
        machine.AddState<BootstrapState>();
        auto& loadLevel = machine.AddStateAs<LoadLevelState, LoadLevelAfterHook>();
        loadLevel.beforeFirstLoad = [this, replaceServices] {
            DiContainer::Register<Scripts::Infrastructure::Services::Analytics::IAnalyticsService>(
                std::make_shared<RecordingAnalytics>(journal));
            DiContainer::Register<Scripts::Infrastructure::Services::Audio::IAudioService>(
                std::make_shared<TestSupport::RecordingAudioService>(journal));
            if (replaceServices) replaceServices();
            Scripts::Data::Progress::Coins().Changed.Add(
                [this](int value) { journal.push_back(fmt::format("coins {}", value)); });
            Scripts::Data::Progress::CurrentLevel().Changed.Add(
                [this](int value) { journal.push_back(fmt::format("level {}", value)); });
        };
        machine.AddState<InfinityVideoLevelState>();
        machine.AddState<VideoLevelState>();
        machine.AddState<InfinityLevelState>();
        machine.Enter<BootstrapState>();
    }

    // The level list becomes a spreadsheet export on `server` (started afterwards) that
    // links these paths of it, instead of the packed clips.
    void UseOnlineLevels(TestSupport::LocalHttpServer& server, const std::vector<std::string>& paths) {
        std::string list = "video\n";
        for (const auto& path : paths) list += server.Url(path) + "?dl=0\n";
        server.Routes().Get(
            R"(/spreadsheets/d/LEVELS/export)",
            [list](const httplib::Request&, httplib::Response& res) { res.set_content(list, "text/csv"); });
        WriteResource("config.json", R"({ "ConfigUrl": "https://sheets.example/spreadsheets/d/LEVELS/edit",
                                          "SpreadsheetServiceAddress": ")" +
                                         server.Url("") +
                                         R"(", "VideoLinkHost": "127.0.0.1", "ListTimeoutSeconds": 5 })");
        _buildType = Scripts::Config::BuildType::DownloadVideosOnStart;
    }

    template <typename TWindow>
    static TWindow& Window() {
        return *Scripts::UI::System::UISystem::Get<TWindow>();
    }
    template <typename TWindow>
    static bool IsOpen() {
        return Window<TWindow>().Object().ActiveSelf();
    }
    // Writes "open <name>" into the journal each time the window opens.
    template <typename TWindow>
    void JournalOpenings(const std::string& name) {
        Window<TWindow>().Opening.Add(
            [this, name](Scripts::UI::WindowBase::Window&) { journal.push_back("open " + name); });
    }
    static const Engine::VideoPlayer& Player() { return Window<Scripts::UI::Screens::VideoScreen>().VideoPlayer(); }
    Scripts::Game::Controllers::IGameController* Controller() const {
        auto* state = machine.ActiveState();
        if (auto* level = dynamic_cast<Scripts::Infrastructure::StateMachine::States::VideoLevelState*>(state))
            return level->GameController();
        if (auto* level = dynamic_cast<Scripts::Infrastructure::StateMachine::States::InfinityLevelState*>(state))
            return level->GameController();
        return nullptr;
    }

    // The object named `name` inside the window (depth first); the test fails without one.
    template <typename TWindow>
    static Engine::SceneObject& Control(const std::string& name) {
        Engine::SceneObject* control = FindNamed(Window<TWindow>().Object(), name);
        if (!control) throw std::runtime_error(name + " not found");
        return *control;
    }
    // A click on that control as it is laid out now, handled in the next frame.
    template <typename TWindow>
    void ClickOn(const std::string& name) {
        pointer->Click(
            Engine::ScriptedPointer::CenterOf(*Control<TWindow>(name).template GetComponent<Engine::UIRect>()));
        Step();
    }
    // A key pressed and released, handled in the next frame.
    void Key(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        keys->Press(key, modifiers);
        keys->Release(key, modifiers);
        Step();
    }
    // The name of the object whose control has the keyboard's and pads' focus; "none".
    std::string FocusedName() {
        Engine::Component* focused = Engine::FocusNavigation::Of(Runtime()).Focused();
        return focused ? focused->Object().Name() : "none";
    }
    bool StepUntilReady(int readyLines, double seconds = 3) {
        return StepUntil([&] { return Count("ready") >= readyLines; }, seconds);
    }
    // Seconds of game time.
    void StepFor(double seconds) { Step(static_cast<int>(seconds / FrameSeconds + 0.5)); }

    static constexpr Engine::Vec2 ScreenMiddle{540, 1100};

    Machine machine{Machine::Empty{}};
    std::vector<std::string> journal;
    std::unique_ptr<Engine::ScriptedPointer> pointer;
    std::unique_ptr<Engine::ScriptedKeys> keys;

private:
    Scripts::Config::BuildType _buildType = Scripts::Config::BuildType::GetVideosFromResources;

    static Engine::SceneObject* FindNamed(Engine::SceneObject& object, const std::string& name) {
        if (object.Name() == name) return &object;
        for (int i = 0; i < object.ChildCount(); ++i)
            if (Engine::SceneObject* found = FindNamed(*object.Child(i), name)) return found;
        return nullptr;
    }
};

}  // namespace GameTests
