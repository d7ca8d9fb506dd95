#pragma once
#include "app/Startup.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "game/Scripts/Config/BuildType.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/BootstrapState.h"
#include "support/CountingLoadLevel.h"
#include "support/ScopedEnv.h"
#include "support/HeadlessEngine.h"
#include "support/WallClockWait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// The whole game as the program runs it, headless on a private copy of the packed
// resources, stepped by hand at 1/60 s with decoding followed exactly. Preferences, the
// analytics outbox and downloads live in the test's own folder. Each log line is stamped
// with the game time of the frame that wrote it.
class GameFlowFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = HeadlessEngine::FrameSeconds;

    struct Stamped {
        double time;  // seconds of game time since start
        std::string text;
    };

    GameFlowFixture() : _dataHome("XDG_DATA_HOME", _engine.TempDir().c_str()) {
        std::filesystem::copy(VL_RESOURCES_DIR, Resources(), std::filesystem::copy_options::recursive);
    }
    ~GameFlowFixture() override {
        _engine.Stop();
        _game.reset();
    }

    std::filesystem::path Resources() const { return _engine.TempDir() / "resources"; }
    void WriteResource(const std::string& relativePath, const std::string& text) {
        std::ofstream(Resources() / relativePath, std::ios::binary | std::ios::trunc) << text;
    }
    // The packed clips become exactly these files, as Level_1, Level_2, ...
    void UseClips(const std::vector<std::filesystem::path>& clips) {
        std::filesystem::remove_all(Resources() / "Balance");
        std::filesystem::create_directories(Resources() / "Balance");
        for (size_t i = 0; i < clips.size(); ++i)
            std::filesystem::copy_file(clips[i], Resources() / "Balance" / ("Level_" + std::to_string(i + 1) + ".mp4"));
    }

    // Starts the engine and the first scene, with `storedLevel` in the preferences.
    void StartGame(int storedLevel = 1) {
        App::Options options;
        options.headless = true;
        options.fast = true;
        options.resources = Resources();
        options.prefs = _engine.TempDir() / "prefs.json";
        options.buildType = Scripts::Config::BuildType::GetVideosFromResources;  // whatever the build folder says
        _game = std::make_unique<App::Startup>(options);
        Runtime().Find<Engine::Preferences>()->SetInt("CurrentLevel", storedLevel);
        Runtime().Loop().AddHook(Engine::FramePhase::EndOfFrame, [this] { StampNewLines(); });
        _engine.Drive(Runtime());
        _game->LoadFirstScene();
        StampNewLines();
    }
    // Starts the game on an empty first scene and runs the bootstrap through `machine`
    // (the test's own) up to where the first level would load, from `buildType`'s level
    // list if given, else the packed clips.
    CountingLoadLevel& BootstrapUpToFirstLevel(
        Scripts::Infrastructure::StateMachine::Machine::GameStateMachine& machine,
        std::optional<Scripts::Config::BuildType> buildType = std::nullopt) {
        using namespace Scripts::Infrastructure::StateMachine::States;
        WriteResource("Scenes/Main.json", R"({ "objects": [] })");
        StartGame();
        BootstrapState::OverrideBuildType(buildType.value_or(Scripts::Config::BuildType::GetVideosFromResources));
        machine.AddState<BootstrapState>();
        auto& loadLevel = machine.AddStateAs<LoadLevelState, CountingLoadLevel>();
        machine.Enter<BootstrapState>();
        return loadLevel;
    }

    void Step(int frames = 1) { _engine.Step(frames); }
    // Steps until `done` holds, for at most `seconds` of game time; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const auto frames = static_cast<long long>(seconds / FrameSeconds);
        for (long long i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // For work outside the frame loop (HTTP, sockets): steps a frame each millisecond of
    // the wall clock until `done` holds, for at most `wallSeconds`.
    bool StepUntilOnWallClock(const std::function<bool()>& done, double wallSeconds) {
        return WaitFor(
            [&] {
                Step();
                return done();
            },
            wallSeconds);
    }
    // Lines written so far that equal `text`, this frame's included.
    int Count(const std::string& text) const { return _engine.Log().Count(text); }
    // Game times of the lines that equal `text`.
    std::vector<double> TimesOf(const std::string& text) const {
        std::vector<double> times;
        for (const auto& line : _stamped)
            if (line.text == text) times.push_back(line.time);
        return times;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : _engine.Log().Lines())
            if (line.level == Engine::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    Engine::Runtime& Runtime() { return _game->Runtime(); }
    const std::vector<Stamped>& Lines() const { return _stamped; }

private:
    void StampNewLines() {
        const double now = Runtime().GetClock().TimeSinceStart();
        const auto& lines = _engine.Log().Lines();
        for (size_t i = _stamped.size(); i < lines.size(); ++i) _stamped.push_back({now, lines[i].text});
    }

    HeadlessEngine _engine;
    ScopedEnv _dataHome;
    std::vector<Stamped> _stamped;
    std::unique_ptr<App::Startup> _game;
};

}  // namespace TestSupport
