#include "app/Options.h"
#include "engine/prefs/PrefsDocument.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the program with its own output captured; arguments are single-quoted for the shell.
RunResult RunProgram(const std::vector<std::string>& args) {
    std::string command = std::string("'") + VL_PROGRAM + "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    command += " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(ProgramOptions, PrefsTakesAFile) {
    EXPECT_EQ(App::ParseOptions({"--prefs", "/tmp/p.json"}).prefs, "/tmp/p.json");
    EXPECT_TRUE(App::ParseOptions({}).prefs.empty());
    EXPECT_THROW(App::ParseOptions({"--prefs"}), std::invalid_argument);
}

TEST(ProgramPrefs, ADamagedFileIsSetAsideAndTheGameStillRuns) {
    TestSupport::TempFolder folder;
    const auto file = folder / "prefs.json";
    std::ofstream(file) << "{\"ints\": {\"CurrentLevel\": \"three\"";

    RunResult run = RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("is damaged"), std::string::npos) << run.output;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
}

TEST(ProgramPrefs, AnUnwritableFolderDoesNotStopTheGame) {
    TestSupport::TempFolder folder;
    std::ofstream(folder / "blocker") << "";
    const auto file = folder / "blocker" / "prefs.json";

    RunResult run = RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
