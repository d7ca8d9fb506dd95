/*
 * Starts the program as a child process on a damaged copy of its resources, or with an unusable
 * outbox, and judges it by exit code and log. Some faults must stop the start-up with exit code 1
 * and a single error line; others must leave the game running, with exit code 0 and no error line.
 * Each run has a limit of 30 seconds, so a file that blocks its reader or writer shows up as a
 * failure. Each damaged copy is made afresh, so one case's damage does not reach the next.
 */
#include "ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using TestSupport::ResourcesCopy;
using TestSupport::RunProgram;

// Counts the end of a time stamp followed by the error level, not the bare word, so a message that
// merely mentions "[error]" adds nothing. Searching on from one character past the last hit keeps
// the loop moving.
int ErrorLines(const std::string& output) {
    int count = 0;
    for (size_t at = output.find("] [error] "); at != std::string::npos; at = output.find("] [error] ", at + 1))
        ++count;
    return count;
}

// A config.json that does not read stops the start-up, offline and online alike, with one
// line naming the file and the place, and exit code 1.
TEST(ProgramDataFiles, ASettingsFileThatDoesNotReadStopsStartUpWithOneLineNamingTheFileAndTheField) {
    // The range rows sit outside both ends, far and near. The expected 1e-09 for a file that says
    // 1e-9 shows that the reason prints the number as parsed, not the file's own text.
    const struct {
        const char* content;  // nullptr: a FIFO; "": a device
        const char* line;     // after "<resources>/config.json: "
    } cases[] = {
        {R"({"ConfigUrl": 42})", "/ConfigUrl: expected a text, not 42"},
        {R"({"ListTimeoutSeconds": "five"})", "/ListTimeoutSeconds: expected a number, not \"five\""},
        {R"({"ListTimeoutSeconds": 0})", "/ListTimeoutSeconds: 0 is outside 0.1 to 3600"},
        {R"({"ListTimeoutSeconds": -1})", "/ListTimeoutSeconds: -1 is outside 0.1 to 3600"},
        {R"({"ListTimeoutSeconds": 1e-9})", "/ListTimeoutSeconds: 1e-09 is outside 0.1 to 3600"},
        {R"({"ListTimeoutSeconds": 1e300})", "/ListTimeoutSeconds: 1e+300 is outside 0.1 to 3600"},
        {nullptr, "is a FIFO, not a regular file"},
        {"", "is a device, not a regular file"},
    };
    for (const auto& c : cases) {
        ResourcesCopy resources;
        const auto config = resources.dir / "config.json";
        // The copied file has to go first: mkfifo and create_symlink both fail on a name that
        // already exists.
        std::filesystem::remove(config);
        if (!c.content) {
            ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0);
        } else if (!*c.content) {
            // A link stands in for the device, as creating a device node takes privileges. The
            // program must therefore judge the file the link leads to.
            std::filesystem::create_symlink("/dev/zero", config);
        } else {
            std::ofstream(config) << c.content;
        }
        for (const char* buildType : {"GetVideosFromResources", "DownloadVideosOnStart"}) {
            // A FIFO with no writer would block an open that waits: the time limit catches that.
            const auto run = RunProgram({"--build-type", buildType, "--resources", resources.dir.string(), "--headless",
                                         "--fast", "--quit-after", "2"},
                                        30);
            EXPECT_EQ(run.exitCode, 1) << c.line << "\n" << run.output;
            // The line break at the end of the searched text shows that nothing follows the reason
            // on its line.
            EXPECT_NE(run.output.find(config.string() + ": " + c.line + "\n"), std::string::npos) << run.output;
            EXPECT_EQ(ErrorLines(run.output), 1) << run.output;
        }
    }
}

// A missing settings file is no fault, unlike one that is there but does not read: the run ends
// normally without an error line.
TEST(ProgramDataFiles, ResourcesWithoutASettingsFileStartOnTheBuiltInAddresses) {
    ResourcesCopy resources;
    std::filesystem::remove(resources.dir / "config.json");
    const auto run =
        RunProgram({"--resources", resources.dir.string(), "--headless", "--fast", "--quit-after", "2"}, 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ErrorLines(run.output), 0) << run.output;
}

// An outbox that cannot be used costs only the stored events, so it is a warning and the game
// plays on to exit code 0.
TEST(ProgramDataFiles, AnOutboxThatIsAFifoOrADeviceIsRefusedWithoutHoldingUpTheGame) {
    TestSupport::TempFolder folder;
    const auto fifo = folder / "outbox.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string warning;
    } cases[] = {
        {fifo.string(), "is a FIFO, not a regular file; events are kept in memory only"},
        {"/dev/zero", "is a device, not a regular file; events are kept in memory only"},
    };
    for (const auto& c : cases) {
        // A FIFO without a reader would block a write, /dev/zero a read for ever: the limit catches both.
        const auto run = RunProgram({"--headless", "--fast", "--quit-after", "2", "--outbox", c.file, "--prefs",
                                     (folder / "prefs.json").string()},
                                    30);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("outbox " + c.file + " " + c.warning + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(ErrorLines(run.output), 0) << run.output;
    }
}

// Every service is found by its component in the templates of resources/Services.
TEST(ProgramDataFiles, AMissingServiceTemplateNamesTheFolderAndTheTypeLookedFor) {
    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        {"AdsService.json", "AdsService"},
        {"AnalyticsService.json", "AnalyticsService"},
        {"ApplicationCycleService.json", "ApplicationCycleService"},
        {"AssetsService.json", "AssetsService"},
        {"AudioService.json", "AudioService"},
        {"CoroutineRunnerService.json", "CoroutineRunnerService"},
        {"PoolService.json", "PoolService"},
        {"UISystem.json", "UISystem"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so exactly one template is missing in each run and the
        // message can only be about that one.
        ResourcesCopy resources;
        const auto folder = resources.dir / "Services";
        // remove returns false when there was nothing to delete. Without the assertion, a renamed
        // template file would leave the resources whole and the failure would show up only later,
        // in the run's result.
        ASSERT_TRUE(std::filesystem::remove(folder / c.file)) << c.file;
        const auto run =
            RunProgram({"--resources", resources.dir.string(), "--headless", "--fast", "--quit-after", "2"}, 30);
        EXPECT_EQ(run.exitCode, 1) << c.file << "\n" << run.output;
        // The folder is the copy's own, which also shows that --resources decides where the
        // templates are looked for.
        const std::string line = "Index was outside the bounds of the array: no template in " + folder.string() +
                                 " has a " + c.type + " component\n";
        EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
        EXPECT_EQ(ErrorLines(run.output), 1) << run.output;
    }
}

}  // namespace
