/*
 * Runs the built programs as a user would and judges them by exit code and printed text alone. The
 * tests cover a normal game from start to replay, start-up on damaged or missing resources, a bad
 * stored level, and the command line of the game and its companion tools. Tests that damage
 * resources work on a private copy of the packed folder. Failures at start-up are held to a single
 * line or a single error entry, which is why the counting helpers matter as much as the searches.
 */
#include "ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using TestSupport::ResourcesCopy;
using TestSupport::RunProgram;

// Counts newline characters, so text after the last newline is not counted: "a\nb" gives 1.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(ProgramTest, RunsHeadlessAndQuitsCleanlyAfterTheGivenTime) {
    // Without --fast the two seconds pass in real time.
    auto result = RunProgram({"--headless", "--quit-after", "2"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(ProgramTest, AMissingResourceFolderIsOneLineAndANonZeroExit) {
    auto result = RunProgram({"--headless", "--resources", "/nonexistent"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("/nonexistent"), std::string::npos) << result.output;
    EXPECT_EQ(CountLines(result.output), 1) << result.output;
}

TEST(ProgramTest, BadOptionsAreRefusedWithAReason) {
    // One case each of an unknown option, a value that is not a number, and an option whose value
    // is missing.
    for (auto args : std::vector<std::vector<std::string>>{{"--bogus"}, {"--quit-after", "soon"}, {"--resources"}}) {
        auto result = RunProgram(args);
        EXPECT_NE(result.exitCode, 0) << args[0];
        EXPECT_EQ(CountLines(result.output), 1) << result.output;
    }
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int CountOccurrences(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

TEST(ProgramTest, TheShippedFlowPlaysOffersInterstitialsAndReplaysTheLevel) {
    auto result = RunProgram({"--headless", "--fast", "--quit-after", "120"}, 120);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Each search starts where the one before it matched, so the four events must come in this
    // order. A missing one makes the later searches start at npos and fail too; the first failed
    // check below then names the step that is absent.
    const auto ready = result.output.find("] ready");
    const auto inter = result.output.find("] SHOW INTER", ready);
    const auto finish = result.output.find("] finish", inter);
    const auto nextReady = result.output.find("] ready", finish);
    EXPECT_NE(ready, std::string::npos) << result.output;
    EXPECT_NE(inter, std::string::npos) << result.output;
    EXPECT_NE(finish, std::string::npos) << result.output;
    EXPECT_NE(nextReady, std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("[error]"), std::string::npos) << result.output;
}

TEST(ProgramTest, AGapInThePackedClipsStopsStartUpNamingTheMissingLevel) {
    // A private copy, so that the deletion does not reach the resources the other tests use.
    ResourcesCopy copy;
    std::filesystem::remove(copy.dir / "Balance" / "Level_3.mp4");
    auto result = RunProgram({"--headless", "--fast", "--quit-after", "1", "--resources", copy.dir.string()});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("Level 3 balance not found"), std::string::npos) << result.output;
    EXPECT_EQ(CountLines(result.output), 1) << result.output;
}

// Start-up reads only the names of the packed clips; a clip is opened when its level is
// entered, here the stored level 2, which start-up enters.
TEST(ProgramTest, PackedClipsThatCannotBePlayedStopStartUpWithOneLineSayingWhy) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;  // on the Balance folder
        // Every one of these must appear in the output.
        std::vector<std::string> says;
    };
    const std::vector<Case> cases = {
        {"no clips",
         [](const std::filesystem::path& balance) {
             for (const auto& entry : std::filesystem::directory_iterator(balance)) std::filesystem::remove(entry);
         },
         {"no level clips", "Balance"}},
        {"a clip cut before its header",
         [](const std::filesystem::path& balance) {
             // A whole 24-byte ftyp box (0x18, the length in its first four bytes) with nothing
             // after it. The literal is split after \x18 because the f of "ftyp" is a hex digit
             // and would be read as part of the escape.
             const char bytes[] =
                 "\0\0\0\x18"
                 "ftypisom\0\0\x02\0isommp41";
             // The size less one leaves out the literal's terminating zero.
             std::ofstream(balance / "Level_2.mp4", std::ios::binary | std::ios::trunc).write(bytes, sizeof bytes - 1);
         },
         {"Level_2.mp4", "moov atom not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy's folder name depends on the process id alone, so two copies alive at once
        // would share it. Made inside the loop, each is removed before the next one is created.
        ResourcesCopy copy;
        c.damage(copy.dir / "Balance");
        TestSupport::TempFolder folder;
        std::ofstream(folder / "prefs.json") << R"({"ints": {"CurrentLevel": 2}})";
        auto result = RunProgram({"--headless", "--fast", "--quit-after", "1", "--resources", copy.dir.string(),
                                  "--prefs", (folder / "prefs.json").string()});
        EXPECT_EQ(result.exitCode, 1);
        for (const std::string& words : c.says)
            EXPECT_NE(result.output.find(words), std::string::npos) << result.output;
        // FFmpeg starts its own log lines with a name and an address, as in "[mov @ 0x...]"; none
        // may reach the output raw.
        EXPECT_EQ(result.output.find("@ 0x"), std::string::npos) << result.output;
        EXPECT_EQ(CountOccurrences(result.output, "] [error] "), 1) << result.output;
        EXPECT_EQ(CountOccurrences(result.output, "] [warning] "), 0) << result.output;
    }
}

TEST(ProgramTest, AStoredLevelBelowOnePlaysALevelWithOneWarning) {
    TestSupport::TempFolder folder;
    // The highest whole number below 1, so this is the edge of the accepted range.
    std::ofstream(folder / "prefs.json") << R"({"ints": {"CurrentLevel": 0}})";
    auto result =
        RunProgram({"--headless", "--fast", "--quit-after", "2", "--prefs", (folder / "prefs.json").string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("] ready"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("stored level 0 is below 1; playing level 5"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("[error]"), std::string::npos) << result.output;
}

TEST(ProgramTest, AMalformedFirstSceneIsOneLineNamingTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side apart, and the removal clears what
    // an earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("vl-bad-resources-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(VL_RESOURCES_DIR, dir, fs::copy_options::recursive);
    // Opening for output empties the copied scene first, so the file holds only this JSON, cut off
    // where a value should follow.
    std::ofstream(dir / "Scenes" / "Main.json") << "{ \"objects\": [ { \"name\": ";
    auto result = RunProgram({"--headless", "--fast", "--quit-after", "1", "--resources", dir.string()});
    // Removed before the checks, which need only the captured result.
    fs::remove_all(dir);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("Main.json"), std::string::npos) << result.output;
    EXPECT_EQ(CountLines(result.output), 1) << result.output;
}

}  // namespace

namespace {

// What a new user tries first: the version, help, a closed terminal, a display that is gone.
TEST(ProgramTest, TheVersionHelpAClosedTerminalAndAStaleDisplayBehave) {
    struct Program {
        const char* path;
        const char* name;
    };
    for (const Program& program :
         {Program{VL_PROGRAM, "video-levels"}, Program{VL_CONTENT_PROGRAM, "video-levels-content"},
          Program{VL_LEVEL_VIEWER, "level-viewer"}, Program{VL_UI_SNAPSHOT, "ui-snapshot"}}) {
        // With a program named here, RunProgram adds no --build-type, so each tool receives just
        // the arguments given below. No signal is set, so the same extras can serve all the runs.
        TestSupport::RunExtras extras;
        extras.program = program.path;
        const auto version = TestSupport::RunProgram({"--version"}, 30, extras);
        EXPECT_EQ(version.exitCode, 0) << program.name;
        // Compared whole, with standard error included, so any extra line fails.
        EXPECT_EQ(version.output, std::string(program.name) + " " + VL_VERSION + "\n");
        for (const char* arg : {"--help", "-h"}) {
            const auto help = TestSupport::RunProgram({arg}, 30, extras);
            EXPECT_EQ(help.exitCode, 0) << program.name << " " << arg;
            // rfind with position 0 matches only at the start, so the usage line must come before
            // anything else.
            EXPECT_EQ(help.output.rfind(std::string("Usage: ") + program.name + " [OPTIONS]", 0), 0u) << help.output;
        }
        // One line; ui-snapshot makes no folder of an option (nor of its folder argument then).
        const auto bogus = TestSupport::RunProgram({"bogus-out", "--bogus"}, 30, extras);
        EXPECT_EQ(bogus.exitCode, 64) << program.name;
        EXPECT_EQ(bogus.output.rfind(std::string(program.name) + ": unknown argument '", 0), 0u) << bogus.output;
        EXPECT_EQ(std::count(bogus.output.begin(), bogus.output.end(), '\n'), 1) << bogus.output;
    }
    // Relative names, looked up in the test's own working folder.
    EXPECT_FALSE(std::filesystem::exists("bogus-out"));
    EXPECT_FALSE(std::filesystem::exists("--bogus"));

    TestSupport::RunExtras hangUp;
    // By default this signal ends a process at once, so the exit code of 0 checked below shows
    // that the game handles it and shuts down in order. The 600 s of game time are there so that
    // the run is not over by itself first.
    hangUp.signal = SIGHUP;
    hangUp.signalOn = "] ready";
    auto closed = TestSupport::RunProgram({"--headless", "--fast", "--quit-after", "600"}, 60, hangUp);
    EXPECT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_LT(hangUp.secondsToExit, 5) << closed.output;

    // A display number nothing listens on.
    int number = 90;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    // X servers keep their sockets under that folder as X plus the display number, so the loop
    // stops at the first number from 90 up that has none: with X90 and X91 present it is 92.
    TestSupport::RunExtras stale;
    // Without a runtime folder either, as on a machine reached over ssh: the display
    // libraries would say so on their own.
    stale.env = {{"DISPLAY", ":" + std::to_string(number)}, {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""}};
    // The leak checker's table of suppressions is no line of the game's.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    // These options are separated by colons and a later one overrides an earlier one, so this is
    // added at the end to keep the caller's settings. getenv returns null for an unset variable,
    // which becomes an empty string here because a std::string must not be built from null.
    stale.env.emplace_back("LSAN_OPTIONS", std::string(leakOptions ? leakOptions : "") + ":print_suppressions=0");
    // No --headless here, because the fallback from a display that cannot be reached is what is
    // being tested.
    auto invisible = TestSupport::RunProgram({"--quit-after", "1"}, 30, stale);
    EXPECT_EQ(invisible.exitCode, 0) << invisible.output;
    EXPECT_NE(invisible.output.find("cannot reach the display :" + std::to_string(number) + "; running headless"),
              std::string::npos)
        << invisible.output;
    // That one warning and nothing raw: the run goes on headless, sound on the loopback device.
    std::istringstream lines(invisible.output);
    int warnings = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("[", 0), 0u) << "a line not from the game's log: " << line;
        if (line.find("[warning]") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1) << invisible.output;
}

}  // namespace
