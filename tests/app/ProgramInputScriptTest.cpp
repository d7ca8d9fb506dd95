/*
 * Checks --input-script on two levels: App::ParseOptions is called directly to see that the path
 * is kept, and the program is run with an incomplete and with an unreadable script to see that it
 * ends with exit code 64 and an error naming the file.
 */
#include "ProgramRun.h"
#include "app/Options.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using TestSupport::RunProgram;

TEST(ProgramInputScript, TheOptionNamesTheScriptFile) {
    EXPECT_EQ(App::ParseOptions({"--input-script", "hold.json"}).inputScript, "hold.json");
    EXPECT_TRUE(App::ParseOptions({}).inputScript.empty());
}

TEST(ProgramInputScript, ABadScriptIsOneErrorLineNamingTheFileAndThePlaceAndExitCode64) {
    TestSupport::TempFolder temp;
    const auto script = temp / "hold.json";
    // The second event lacks "y". Events are counted from zero, so the expected place is
    // /events/1. The temporary stream closes at the end of the statement, before the program reads
    // the file.
    std::ofstream(script) << R"({"events": [{"t": 1, "type": "pointer_down", "x": 540, "y": 960},
                                            {"t": 2, "type": "pointer_up", "x": 540}]})";
    const auto result = RunProgram({"--headless", "--fast", "--input-script", script.string(), "--quit-after", "5"});
    EXPECT_EQ(result.exitCode, 64);
    const std::string expected = "[error] input script " + script.string() +
                                 ": /events/1: \"y\" is missing (canvas pixels from the top left)\n";
    EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
    // A single newline in the whole output means that nothing else was printed.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
}

TEST(ProgramInputScript, AMissingScriptIsRefusedTheSameWay) {
    const auto result = RunProgram({"--headless", "--input-script", "/nonexistent/hold.json", "--quit-after", "5"});
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_NE(result.output.find("input script /nonexistent/hold.json: cannot be read"), std::string::npos)
        << result.output;
}

}  // namespace
