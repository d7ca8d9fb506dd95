/*
 * Checks that --input-script takes a file name and that a script which cannot be used ends the
 * program with exit code 64. The program runs as a child process, and its whole output must be one
 * line naming the file and what is wrong with it.
 */
#include "ProgramRun.h"
#include "app/Options.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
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
    // The second event lacks its "y". Places count from 0, so the message has to say /events/1.
    std::ofstream(script) << R"({"events": [{"t": 1, "type": "pointer_down", "x": 540, "y": 960},
                                            {"t": 2, "type": "pointer_up", "x": 540}]})";
    const auto result = RunProgram({"--headless", "--fast", "--input-script", script.string(), "--quit-after", "5"});
    EXPECT_EQ(result.exitCode, 64);
    const std::string expected =
        "[error] input script " + script.string() + ": /events/1: \"y\" is missing (canvas pixels from the top left)\n";
    EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
    // One line break in the whole output means that the script is checked before the program logs
    // anything else.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
}

TEST(ProgramInputScript, AScriptThatIsNoUsableFileIsOneLineAndExitCode64WithoutWaiting) {
    TestSupport::TempFolder temp;
    const auto huge = temp / "huge.json";
    // The number is well-formed JSON but too large for a double, so this row reaches the parser's
    // overflow error, not a check of the event's fields.
    std::ofstream(huge) << R"({"events": [{"t": 1e400, "type": "key_down", "key": "space"}]})";
    const auto fifo = temp / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string line;
    } cases[] = {
        {"/nonexistent/hold.json", "input script /nonexistent/hold.json: not found"},
        {huge.string(),
         "input script " + huge.string() + ": number overflow parsing '1e400': numbers go up to about 1.8e308"},
        {fifo.string(), "input script " + fifo.string() + ": is a FIFO, not a regular file"},
        {temp.Path().string(), "input script " + temp.Path().string() + ": is a folder, not a file"},
    };
    for (const auto& c : cases) {
        // A FIFO with no writer would block an open that waits: the time limit catches that.
        const auto result = RunProgram({"--headless", "--input-script", c.file, "--quit-after", "5"}, 20);
        EXPECT_EQ(result.exitCode, 64) << c.file << "\n" << result.output;
        EXPECT_NE(result.output.find("[error] " + c.line + "\n"), std::string::npos) << result.output;
        // Holds for each kind of bad file: the reason is the only line, with no start-up messages
        // before it.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
}

}  // namespace
