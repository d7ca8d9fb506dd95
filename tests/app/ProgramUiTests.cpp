/*
 * Runs the program through a shell for the window and screenshot checks, and calls
 * App::ParseOptions in-process for the option checks. The fixture gives each program test an empty
 * folder named after the test, which the test fills with edited resources or screenshots.
 * RunProgram returns the exit code together with the merged output, and the output is attached to
 * the expectations so that a failure explains itself.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    // Stays -1 when the pipe cannot be opened, a value that a finished process does not produce.
    int exitCode = -1;
    std::string output;
};

// Runs the program with `arguments` and collects what it writes to stdout and stderr.
ProgramRun RunProgram(const std::string& arguments) {
    ProgramRun run;
    // The shell splits the command at spaces, so `arguments` must already be quoted where that
    // matters. The redirection puts stderr into the one pipe that popen reads.
    const std::string command = std::string(VL_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than 511 characters arrives in several pieces, and appending them joins it
    // again.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // Closing the pipe also waits for the process and yields its wait status, which has to be
    // unpacked before it can serve as an exit code.
    const int status = pclose(pipe);
    // A death by signal is reported the way shells do it, as 128 plus the signal number: signal 11
    // becomes 139. A crash therefore cannot pass for exit code 0 or 1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder depends only on the test name, so it is the same one in each run.
        folder = fs::temp_directory_path() /
                 ("vl-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left, such as old screenshots that
        // would satisfy the existence checks.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(ProgramTest, AWindowContainerChildWithoutAWindowStopsStartUpByName) {
    fs::copy(VL_RESOURCES_DIR, folder / "resources", fs::copy_options::recursive);
    const fs::path root = folder / "resources" / "UI" / "UIRoot.json";
    std::stringstream text;
    text << std::ifstream(root).rdbuf();
    std::string json = text.str();
    // The anchor includes the line break and the indentation, so it matches only while the shipped
    // file keeps this exact layout.
    const std::string anchor = "\"children\": [\n        { \"template\": \"UI/Windows/LoadingScreen\" },";
    ASSERT_NE(json.find(anchor), std::string::npos);
    // The replacement repeats the anchor with the new child in front of it, so the loading screen
    // stays in the list and only an entry without a Window is added.
    json.replace(json.find(anchor), anchor.size(),
                 "\"children\": [\n        { \"name\": \"PromoBanner\", \"components\": [ { \"type\": \"UIRect\" } ] },\n"
                 "        { \"template\": \"UI/Windows/LoadingScreen\" },");
    std::ofstream(root) << json;

    const ProgramRun run = RunProgram("--fast --quit-after 1 --resources " + (folder / "resources").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("PromoBanner do not have Window component"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, HeadlessRunsWriteScreenshotsOnTheirSchedule) {
    // At one shot per 0.5 seconds, 1.05 seconds leaves room for those at 0.5 and 1.0 but not for
    // the one at 1.5.
    const ProgramRun run = RunProgram("--fast --quit-after 1.05 --screenshot-every 0.5 --screenshot-dir " + folder.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder / "screenshot_0001.png"));
    EXPECT_TRUE(fs::exists(folder / "screenshot_0002.png"));
    EXPECT_FALSE(fs::exists(folder / "screenshot_0003.png"));
    EXPECT_GT(fs::file_size(folder / "screenshot_0002.png"), 1000u);
}

TEST(Options, ReadScreenshotAndSafeAreaOptions) {
    const App::Options options =
        App::ParseOptions({"--screenshot-dir", "shots", "--screenshot-every", "0.25", "--safe-area", "0,80,1080,2240"});
    EXPECT_EQ(options.screenshotDir, fs::path("shots"));
    EXPECT_DOUBLE_EQ(options.screenshotEvery, 0.25);
    // Without a value the dereference below would be undefined, so the test has to stop here.
    ASSERT_TRUE(options.safeArea.has_value());
    EXPECT_EQ(*options.safeArea, (std::array<float, 4>{0, 80, 1080, 2240}));
}

TEST(Options, RejectBadScreenshotAndSafeAreaValues) {
    // The safe area needs exactly four numbers; the lists try three, five, a zero in third place,
    // text and a negative second number.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--screenshot-every", "1"},                       // no folder
             {"--screenshot-dir", "x", "--screenshot-every", "0"},
             {"--safe-area", "0,80,1080"},
             {"--safe-area", "0,80,1080,2240,5"},
             {"--safe-area", "0,80,0,2240"},
             {"--safe-area", "a,b,c,d"},
             {"--safe-area", "0,-1,10,10"}})
        EXPECT_THROW(App::ParseOptions(args), std::invalid_argument) << args.back();
}

}  // namespace
