/*
 * Tests the --prefs option first through the option parser alone, then by launching the real game
 * on preference files prepared in a temporary folder. A run test sets up the file or path, starts
 * a short headless run through RunProgram, and judges it by the exit code, the printed lines and,
 * in several tests, what the folder holds afterwards. The last test runs two copies at once on one
 * file, so it depends on the first being up before the second starts.
 */
#include "ProgramRun.h"
#include "app/Options.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using TestSupport::RunProgram;

TEST(ProgramOptions, PrefsTakesAFile) {
    EXPECT_EQ(App::ParseOptions({"--prefs", "/tmp/p.json"}).prefs, "/tmp/p.json");
    EXPECT_TRUE(App::ParseOptions({}).prefs.empty());
    // A flag with no value after it throws; it does not give the empty path, which is what leaving
    // the option out gives.
    EXPECT_THROW(App::ParseOptions({"--prefs"}), std::invalid_argument);
}

TEST(ProgramPrefs, ADamagedFileIsSetAsideAndTheGameStillRuns) {
    TestSupport::TempFolder folder;
    const auto file = folder / "prefs.json";
    // Both objects are left unclosed, so the text fails as JSON whatever type the level has.
    std::ofstream(file) << "{\"ints\": {\"CurrentLevel\": \"three\"";

    TestSupport::ProgramResult run =
        RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("is damaged"), std::string::npos) << run.output;
    // The part of the name after "damaged-" is not known here, so entries are matched by prefix:
    // rfind with position 0 only tries the start of the name.
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
}

TEST(ProgramPrefs, AnUnwritableFolderDoesNotStopTheGame) {
    TestSupport::TempFolder folder;
    // The parent of the path is a regular file, so nothing can be created below it. Unlike a
    // folder without write permission, this also fails for root.
    std::ofstream(folder / "blocker") << "";
    const auto file = folder / "blocker" / "prefs.json";

    TestSupport::ProgramResult run =
        RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Counts lines, not matches: a line that holds the fragment twice counts once, so "x x\nb\nx"
// gives 2 for "x". A last line without a newline is counted too, and empty output gives 0.
int LinesContaining(const std::string& output, const std::string& fragment) {
    int count = 0;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        count += output.substr(start, end - start).find(fragment) != std::string::npos;
        // After an unterminated last line this is one past the size, which ends the loop.
        start = end + 1;
    }
    return count;
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What --prefs may name, and what a run leaves on disk: the game always plays, one line
// names the file when it is not a store to use as it is, and nothing that is not a
// regular file is ever read, moved or written.
TEST(ProgramPrefs, EveryKindOfPathLeavesTheDiskAsItShouldAndSaysSoInOneLine) {
    TestSupport::TempFolder folder;
    struct Case {
        const char* name;
        // Called in the loop just before the run, so the path is created only when its case comes
        // up.
        std::function<std::filesystem::path()> make;
        std::function<void(const std::filesystem::path&)> check;  // what is left on disk
    };
    // The cases share one folder, and what earlier ones leave stays there, so each check looks
    // only for names of its own. The lambdas capture the folder by reference, which works because
    // it is declared before them and outlives the loop.
    const std::vector<Case> cases = {
        {"folder",
         [&] {
             std::filesystem::create_directory(folder / "dir");
             std::ofstream(folder / "dir" / "keep") << "mine";
             return folder / "dir";
         },
         [&](const std::filesystem::path& path) {
             EXPECT_TRUE(std::filesystem::is_directory(path));
             EXPECT_EQ(ReadAll(path / "keep"), "mine");
         }},
        {"fifo",
         [&] {
             ::mkfifo((folder / "fifo").c_str(), 0600);
             // No process opens the other end, so a blocking open for reading would hang until the
             // run's 30 s limit.
             return folder / "fifo";
         },
         [](const std::filesystem::path& path) { EXPECT_TRUE(std::filesystem::is_fifo(path)); }},
        {"device", [] { return std::filesystem::path("/dev/zero"); },
         [](const std::filesystem::path& path) { EXPECT_TRUE(std::filesystem::is_character_file(path)); }},
        {"number beyond JSON",
         [&] {
             // This is valid JSON by its grammar, but 1e400 is beyond the largest double, about
             // 1.8e308.
             std::ofstream(folder / "huge.json") << R"({"ints": {"CurrentLevel": 2}, "floats": {"Volume": 1e400}})";
             return folder / "huge.json";
         },
         [&](const std::filesystem::path& path) {
             EXPECT_FALSE(std::filesystem::exists(path)) << "moved aside; nothing changed it in one second";
             int aside = 0;
             for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
                 aside += entry.path().filename().string().rfind("huge.json.damaged-", 0) == 0;
             EXPECT_EQ(aside, 1);
         }},
        {"one bad key",
         [&] {
             // The file parses, and just one value has the wrong type, so the good key beside it
             // has to survive.
             std::ofstream(folder / "key.json") << R"({"ints": {"CurrentLevel": 2, "Coins": "many"}})";
             return folder / "key.json";
         },
         [&](const std::filesystem::path& path) {
             const std::string text = ReadAll(path);
             EXPECT_NE(text.find("\"CurrentLevel\": 2"), std::string::npos) << text;
             // The input held this key, so its absence shows that the run wrote the file back
             // without it.
             EXPECT_EQ(text.find("Coins"), std::string::npos) << text;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = c.make();
        TestSupport::ProgramResult run =
            RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", path.string()}, 30);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Exactly one, so both a silent run and one that repeats itself fail.
        EXPECT_EQ(LinesContaining(run.output, path.string()), 1) << run.output;
        c.check(path);
    }
}

TEST(ProgramPrefs, ASecondCopyOnTheSameFilePlaysOnWithoutSaving) {
    TestSupport::TempFolder folder;
    const auto file = folder / "prefs.json";
    std::ofstream(file) << R"({"ints": {"CurrentLevel": 1}})";
    const std::string before = ReadAll(file);
    // Written by the thread below and read only after the join.
    TestSupport::ProgramResult first;
    std::thread running([&] {
        // In real time, so that it surely outlasts the second copy's whole run.
        first = RunProgram({"--headless", "--quit-after", "6", "--prefs", file.string()}, 60);
    });
    // The first copy holds the lock once its lock file is there.
    for (int i = 0; i < 500 && !std::filesystem::exists(file.string() + ".lock"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above lasts at most 500 × 10 ms = 5 s, then the second copy starts in either case.
    TestSupport::ProgramResult second =
        RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", file.string()}, 30);
    running.join();
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(LinesContaining(second.output, "another copy of the game is using"), 1) << second.output;
    EXPECT_EQ(LinesContaining(first.output, "another copy"), 0) << first.output;
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(ReadAll(file).find("damaged"), std::string::npos);
}

}  // namespace
