#include "ProgramRun.h"
#include "app/Options.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using TestSupport::RunProgram;

TEST(ProgramOptions, PrefsTakesAFile) {
    EXPECT_EQ(App::ParseOptions({"--prefs", "/tmp/p.json"}).prefs, "/tmp/p.json");
    EXPECT_TRUE(App::ParseOptions({}).prefs.empty());
    EXPECT_THROW(App::ParseOptions({"--prefs"}), std::invalid_argument);
}

TEST(ProgramPrefs, ADamagedFileIsSetAsideAndTheGameStillRuns) {
    TestSupport::TempFolder folder;
    const auto file = folder / "prefs.json";
    std::ofstream(file) << "{\"ints\": {\"CurrentLevel\": \"three\"";

    TestSupport::ProgramResult run = RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", file.string()});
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

    TestSupport::ProgramResult run = RunProgram({"--headless", "--fast", "--quit-after", "1", "--prefs", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
