/*
 * Plays the program through scripted pointer, key and network events and judges each run by its
 * exit code, log, stored preferences and screenshots. Layout first starts the game inside this
 * process to find the centres of controls, and Tap and HoldThenNext turn those points into JSON
 * events. ScriptedRun then writes the script to its own folder, runs the program as a child
 * process and reads the results back from that folder. Each Layout is gone before the child
 * process starts. The windowed test calls RunProgram itself, because ScriptedRun adds --headless.
 */
#include "ProgramRun.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIRect.h"
#include "game/Scripts/UI/Screens/GameScreen.h"
#include "game/Scripts/UI/Screens/InputScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/Screens/StartScreen.h"
#include "game/Scripts/UI/Screens/WinScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"
#include "support/WindowedOnly.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Scripts::Config::LevelMode;
using TestSupport::RunProgram;

TEST(ProgramModes, TheModeOptionNamesOneOfTheThreeModesAndEndlessIsTheDefault) {
    EXPECT_EQ(App::ParseOptions({}).mode, LevelMode::Endless);
    EXPECT_EQ(App::ParseOptions({"--mode", "endless"}).mode, LevelMode::Endless);
    EXPECT_EQ(App::ParseOptions({"--mode", "hold-to-play"}).mode, LevelMode::HoldToPlay);
    EXPECT_EQ(App::ParseOptions({"--mode", "start-screen"}).mode, LevelMode::StartScreen);
    try {
        App::ParseOptions({"--mode", "hold"});
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "--mode: needs endless, hold-to-play or start-screen, not 'hold' (see video-levels --help)");
    }
    EXPECT_NE(App::UsageText().find("--mode"), std::string::npos);
}

// Reads in binary, so screenshots can be compared byte for byte. A file that does not open gives
// an empty text and no error, which callers have to tell from real content.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where a control of the packed layout is on the canvas (headless, the whole canvas safe),
// so that the scripts press what a player would see.
class Layout {
public:
    // Starts a whole game and loads its first scene, because the windows exist only after that.
    // The mode stays the default one, yet the windows of the other modes can be looked up as well.
    // The console log is off for the lifetime of the object, so this game's lines do not mix with
    // the test's output.
    Layout() {
        Engine::Log::SetConsoleEnabled(false);
        App::Options options;
        options.headless = true;
        options.fast = true;
        options.prefs = _temp / "prefs.json";
        _game = std::make_unique<App::Startup>(options);
        _game->LoadFirstScene();
    }
    ~Layout() { Engine::Log::SetConsoleEnabled(true); }
    template <typename TWindow>
    std::string Point(const std::string& name) {
        // The window comes from the running game, so a point can be asked for only while this
        // object lives. The result is a piece of JSON such as "x": 540, "y": 960, rounded to whole
        // pixels, ready to be put inside an event's braces.
        Engine::SceneObject* control = Find(Scripts::UI::System::UISystem::Get<TWindow>()->Object(), name);
        // A renamed control stops the test here, by name, where a guessed point would only make a
        // script that presses nothing.
        if (!control) throw std::runtime_error(name + " not found");
        const Engine::Vec2 centre = Engine::ScriptedPointer::CenterOf(*control->GetComponent<Engine::UIRect>());
        return fmt::format(R"("x": {:.0f}, "y": {:.0f})", centre.x, centre.y);
    }

private:
    // Searches depth first, starting with the object itself. If several objects share the name,
    // the first one met wins; null means that none has it.
    static Engine::SceneObject* Find(Engine::SceneObject& object, const std::string& name) {
        if (object.Name() == name) return &object;
        for (int i = 0; i < object.ChildCount(); ++i)
            if (auto* found = Find(*object.Child(i), name)) return found;
        return nullptr;
    }
    TestSupport::TempFolder _temp;
    std::unique_ptr<App::Startup> _game;
};

// Wall-clock seconds from the first line holding `from` to the first holding `to`, by their
// time stamps ("[HH:MM:SS.mmm] ..."); a real-time run's game time follows them.
double SecondsBetween(const std::string& output, const std::string& from, const std::string& to) {
    // Seconds since midnight of the line holding the text: "[00:01:02.500]" gives 62.5. A missing
    // text gives -1e9. If `from` is missing, the difference is hugely positive and fails an upper
    // bound; if `to` is missing, it is hugely negative and passes one, so check for `to` first.
    auto stamp = [&](const std::string& text) {
        const auto at = output.find(text);
        if (at == std::string::npos) return -1e9;
        const auto line = output.rfind('\n', at) + 1;  // npos + 1 is 0: the first line
        int h = 0, m = 0;
        double sec = 0;
        if (std::sscanf(output.c_str() + line, "[%d:%d:%lf]", &h, &m, &sec) != 3) return -1e9;
        return h * 3600.0 + m * 60.0 + sec;
    };
    return stamp(to) - stamp(from);
}

// A press and its release 0.1 s later at the same point: a tap at 4 runs from 4 to 4.1. The two
// events come without the array's brackets, so callers can place them among others. Doubled braces
// are how fmt writes a single one.
std::string Tap(double t, const std::string& point) {
    return fmt::format(R"({{"t": {}, "type": "pointer_down", {}}}, {{"t": {}, "type": "pointer_up", {}}})", t, point,
                       t + 0.1, point);
}

// One scripted run of the program in its own folder: preferences, screenshots and the log.
struct ScriptedRun {
    // Lives as long as the run object, because the preferences and screenshots are read from it
    // after the program has ended.
    TestSupport::TempFolder folder;
    TestSupport::ProgramResult result;

    // Real time instead of --fast with `fast` false: game time then follows the wall clock,
    // as downloads do.
    ScriptedRun(const std::string& script, std::vector<std::string> args, bool fast = true,
                const std::string& prefs = "") {
        // The stream is a temporary and closes at the end of the statement, so the script is
        // completely on disk before the program starts.
        std::ofstream(folder / "script.json") << script;
        // Without given preferences no file is written, and the run starts as a first one.
        if (!prefs.empty()) std::ofstream(folder / "prefs.json") << prefs;
        if (fast) args.push_back("--fast");
        for (const std::string& arg :
             {std::string("--headless"), std::string("--input-script"), (folder / "script.json").string(),
              std::string("--prefs"), (folder / "prefs.json").string(), std::string("--screenshot-dir"),
              (folder / "shots").string()})
            args.push_back(arg);
        result = RunProgram(args, 120);
    }
    // Gives -1 when the key, the "ints" group or a readable file is missing. Parsing with
    // exceptions off yields a value that is no object, so a broken file shows up as a wrong number
    // in the expectation.
    int Stored(const char* key) {
        const auto prefs = nlohmann::json::parse(ReadFile(folder / "prefs.json"), nullptr, false);
        const auto ints = prefs.is_object() ? prefs.value("ints", nlohmann::json::object()) : nlohmann::json::object();
        return ints.contains(key) ? ints[key].get<int>() : -1;
    }
    // The log without its timestamps.
    std::string Log() const {
        // Time stamps follow the wall clock and differ from run to run; without them two logs can
        // be compared as texts. The multiline flag lets ^ match at each line's start, so
        // "[12:00:01.250] ready" becomes "ready".
        return std::regex_replace(result.output, std::regex(R"(^\[[0-9:.]+\] )", std::regex::multiline), "");
    }
    // Reads the pictures in number order from 1 and stops at the first number that is missing. It
    // returns their bytes, so comparing two lists compares the pictures.
    std::vector<std::string> Screenshots() const {
        std::vector<std::string> shots;
        for (int i = 1;; ++i) {
            const auto file = folder / "shots" / fmt::format("screenshot_{:04}.png", i);
            if (!std::filesystem::exists(file)) return shots;
            shots.push_back(ReadFile(file));
        }
    }
    // Counts lines whose whole message is `text`: the bracket in front and the line break behind
    // keep "finish" from matching a longer message.
    int Lines(const std::string& text) const {
        int count = 0;
        for (size_t at = result.output.find("] " + text + "\n"); at != std::string::npos;
             at = result.output.find("] " + text + "\n", at + 1))
            ++count;
        return count;
    }
};

// A script that holds the hold-to-play area from 1.5 s to `release` and presses NEXT a
// second later.
std::string HoldThenNext(double release) {
    // With a release at 38 s the finger is down from 1.5 s to 38 s and NEXT is tapped at 39 s. The
    // game behind the layout ends on return, and only the text is left.
    Layout layout;
    const std::string hold = layout.Point<Scripts::UI::Screens::InputScreen>("HoldToPlay");
    return fmt::format(
        R"({{"events": [{{"t": 1.5, "type": "pointer_down", {}}}, {{"t": {}, "type": "pointer_up", {}}}, {}]}})", hold,
        release, hold, Tap(release + 1, layout.Point<Scripts::UI::Screens::WinScreen>("NextButton")));
}

TEST(ProgramModes, HoldingThroughLevelOneAndPressingNextWinsTheLevelAndTheSameScriptRepeatsExactly) {
    const std::string script = HoldThenNext(38);
    const std::vector<std::string> args{"--mode", "hold-to-play", "--quit-after", "60", "--screenshot-every", "5"};
    ScriptedRun first(script, args);
    ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
    // The two starts are level 1 and, after NEXT, level 2; only the first is completed within the
    // run.
    EXPECT_EQ(first.Stored("CurrentLevel"), 2) << first.result.output;
    EXPECT_EQ(first.Stored("Coins"), 100) << first.result.output;
    EXPECT_EQ(first.Lines("LEVEL STARTED"), 2) << first.result.output;
    EXPECT_EQ(first.Lines("LEVEL COMPLETED"), 1) << first.result.output;
    EXPECT_EQ(first.result.output.find("[error]"), std::string::npos) << first.result.output;

    // The second run has a folder of its own, so it does not continue from the level and coins the
    // first one stored.
    ScriptedRun second(script, args);
    EXPECT_EQ(second.Log(), first.Log());
    const auto shots = first.Screenshots();
    // One picture each 5 s over 60 s makes 12.
    EXPECT_EQ(shots.size(), 12u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole PNG files.
    EXPECT_TRUE(shots == second.Screenshots());
}

// Level 1 replaced by a 3 s clip whose sound track ends after its first second.
struct ShortSoundLevel {
    TestSupport::ResourcesCopy resources;
    ShortSoundLevel() {
        // The copy already holds a Level_1.mp4, and copy_file reports an error for an existing
        // target unless told to overwrite.
        std::filesystem::copy_file(VL_TEST_DATA_DIR "/sound_ends_early.mp4", resources.dir / "Balance" / "Level_1.mp4",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST(ProgramModes, ALevelWhoseSoundEndsTwoSecondsBeforeItsPicturesPlaysToItsFinishFastAndInRealTime) {
    // Both clocks are tried, as sound that has run out must not hold up the pictures on either.
    // The 5 s run leaves room for the 3 s clip to finish, and possibly to start over, hence "at
    // least one".
    for (const bool fast : {true, false}) {
        ShortSoundLevel level;
        ScriptedRun run(R"({"events": []})", {"--resources", level.resources.dir.string(), "--quit-after", "5"}, fast);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
        EXPECT_GE(run.Lines("finish"), 1) << (fast ? "--fast" : "real time") << ":\n" << run.result.output;
        EXPECT_EQ(run.result.output.find("[error]"), std::string::npos) << run.result.output;
    }
}

TEST(ProgramModes, HoldingThroughALevelWhoseSoundEndsEarlyWinsIt) {
    // The hold lasts from 1.5 s to 6 s, longer than the 3 s clip, and NEXT follows at 7 s, before
    // the run ends at 10 s.
    const std::string script = HoldThenNext(6);
    ShortSoundLevel level;
    ScriptedRun run(script,
                    {"--mode", "hold-to-play", "--resources", level.resources.dir.string(), "--quit-after", "10"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_EQ(run.Lines("LEVEL COMPLETED"), 1) << run.result.output;
    EXPECT_EQ(run.Stored("CurrentLevel"), 2) << run.result.output;
}

TEST(ProgramModes, PlayThenBackOnTheStartScreenModeReturnsToTheStartScreenTheSameWayEachRun) {
    std::string script;
    {
        // The block ends the game in this process before the program is started.
        Layout layout;
        script = fmt::format(R"({{"events": [{}, {}]}})",
                             Tap(1, layout.Point<Scripts::UI::Screens::StartScreen>("PlayButton")),
                             Tap(4, layout.Point<Scripts::UI::Screens::GameScreen>("BackButton")));
    }
    // No ad fills: the video follows play at once and no interstitial covers the back button.
    const std::vector<std::string> args{"--mode", "start-screen", "--ad-fill-chance", "0", "--quit-after", "6"};
    ScriptedRun run(script, args);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_EQ(run.Lines("ready"), 1) << run.result.output;
    EXPECT_EQ(run.Lines("finish"), 0) << run.result.output;
    const auto shots = run.Screenshots();
    // One picture per second, so shots[i] shows second i + 1. Play is tapped at 1 s and back at 4
    // s, which puts shots[2] in the video and shots[5] back on the start screen.
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_NE(shots[2], shots[0]) << "the video is on screen at 3 s";
    EXPECT_TRUE(shots[5] == shots[0]) << "the start screen again at 6 s";

    ScriptedRun again(script, args);
    EXPECT_EQ(again.Log(), run.Log());
    EXPECT_TRUE(again.Screenshots() == shots);
}

// Online levels from a server on 127.0.0.1; the script holds, the network drops while the
// finger is down, the finger lets go over the lost-connection screen, the network comes back
// and RETRY is pressed: the level must not be won by itself.
TEST(ProgramModes, AHoldReleasedWhileTheConnectionIsLostLeavesTheRetriedLevelPausedAndUnwon) {
    TestSupport::LocalHttpServer server;
    server.ServeFile("/level.mp4", VL_TEST_DATA_DIR "/clip_3s.mp4");  // 3 s
    server.Routes().Get(R"(/spreadsheets/d/LEVELS/export)", [&](const httplib::Request&, httplib::Response& res) {
        // The level list is a heading and one link, which leads back to this server.
        res.set_content("video\n" + server.Url("/level.mp4") + "?dl=0\n", "text/csv");
    });
    server.Start();
    TestSupport::ResourcesCopy resources;
    // Replaces the copied settings. The list's id, LEVELS, comes from ConfigUrl and the host from
    // SpreadsheetServiceAddress, which together give the path routed above. The link's host has to
    // match VideoLinkHost.
    std::ofstream(resources.dir / "config.json", std::ios::trunc)
        << R"({ "ConfigUrl": "https://sheets.example/spreadsheets/d/LEVELS/edit", "SpreadsheetServiceAddress": ")"
        << server.Url("") << R"(", "VideoLinkHost": "127.0.0.1", "ListTimeoutSeconds": 3 })";
    std::string script;
    {
        Layout layout;
        const std::string hold = layout.Point<Scripts::UI::Screens::InputScreen>("HoldToPlay");
        // The hold leaves the level's download a few seconds.
        script =
            fmt::format(R"({{"events": [{{"t": 0, "type": "network_up"}},
            {{"t": 4, "type": "pointer_down", {}}}, {{"t": 5, "type": "network_down"}},
            {{"t": 5.5, "type": "pointer_up", {}}}, {{"t": 6, "type": "network_up"}}, {}]}})",
                        hold, hold, Tap(6.5, layout.Point<Scripts::UI::Screens::LostConnectionScreen>("RetryButton")));
    }
    // Long enough for the clip to have ended twice over had the retried video played by itself.
    ScriptedRun run(script,
                    {"--mode", "hold-to-play", "--build-type", "DownloadVideosOnStart", "--resources",
                     resources.dir.string(), "--quit-after", "13"},
                    false, R"({"ints": {"Coins": 30, "CurrentLevel": 1}})");
    // The run started with 30 coins on level 1, so a win would show in both stored numbers as well
    // as in the log.
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    const std::string log = run.Log();
    const auto ready = log.find("ready\n");
    const auto lost = log.find("lost connection\n");
    ASSERT_NE(ready, std::string::npos) << log;
    ASSERT_NE(lost, std::string::npos) << log;
    // The video has to be ready before the connection drops; otherwise the hold would never have
    // played anything and the test would prove nothing.
    EXPECT_LT(ready, lost) << log;
    // The finger goes down at 4 s, so the download has to be done by then. That "ready" was logged
    // is already asserted above.
    EXPECT_LT(SecondsBetween(run.result.output, "] started: environment", "] ready"), 4)
        << "the video was ready before the hold:\n"
        << run.result.output;
    // The search begins at the lost connection, so the first opening cannot satisfy it.
    EXPECT_NE(log.find("ready\n", lost), std::string::npos) << "the retry opens the video again:\n" << log;
    EXPECT_EQ(run.Lines("LEVEL COMPLETED"), 0) << log;
    EXPECT_EQ(run.Stored("Coins"), 30) << log;
    EXPECT_EQ(run.Stored("CurrentLevel"), 1) << log;
}

}  // namespace

namespace {

TEST(ProgramWindowed, F11FromAnInputScriptGoesFullScreenKeepsItInThePreferencesAndATapStillLandsOnPlay) {
    VL_REQUIRE_DISPLAY_OR_SKIP();
    std::string script;
    {
        Layout layout;
        // F11 goes down a second before the tap, which leaves time for the switch to full screen.
        // The point was measured in the headless layout; it is in canvas pixels, so it still has
        // to hit the button at the new window size.
        script = fmt::format(
            R"({{"events": [{{"t": 0.5, "type": "key_down", "key": "f11"}}, {{"t": 0.6, "type": "key_up", "key": "f11"}}, {}]}})",
            Tap(1.5, layout.Point<Scripts::UI::Screens::StartScreen>("PlayButton")));
    }
    TestSupport::TempFolder folder;
    std::ofstream(folder / "script.json") << script;
    TestSupport::RunExtras windowed;
    // Passes this process's display on to the program. getenv gives null for an unset variable, so
    // this has to stay below the display check.
    windowed.env = {{"DISPLAY", std::getenv("DISPLAY")}};
    // In real time: --fast would run it headless.
    const auto result =
        RunProgram({"--mode", "start-screen", "--ad-fill-chance", "0", "--quit-after", "4", "--input-script",
                    (folder / "script.json").string(), "--prefs", (folder / "prefs.json").string()},
                   60, windowed);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // A program that fell back to running headless could still open the video, so the log must
    // show that it did not.
    EXPECT_EQ(result.output.find("running headless"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("] ready\n"), std::string::npos) << "the tap on play opened the video\n"
                                                                  << result.output;
    const auto prefs = nlohmann::json::parse(ReadFile(folder / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << ReadFile(folder / "prefs.json") << result.output;
    // The -1 stands for a setting that was never stored, which keeps it apart from a stored 0.
    EXPECT_EQ(prefs["ints"].value("FullScreen", -1), 1);
}

}  // namespace
