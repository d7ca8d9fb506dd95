/*
 * These tests run the built program as a child process, or call its option parser directly. The
 * process tests work in a temporary folder with their own preferences file, then judge the run by
 * its exit code, its captured output and the files it left behind. The parser tests need no
 * process: good values must arrive in the options struct, and bad ones must throw
 * std::invalid_argument.
 */
#include "ProgramRun.h"
#include "app/Options.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using TestSupport::RunProgram;

TEST(ProgramUi, AWindowContainerChildWithoutAWindowStopsStartUpByName) {
    // The resources are copied first because the test edits UIRoot.json, and the tree's own file
    // must stay as it is.
    TestSupport::TempFolder folder;
    fs::copy(VL_RESOURCES_DIR, folder / "resources", fs::copy_options::recursive);
    const fs::path root = folder / "resources" / "UI" / "UIRoot.json";
    std::stringstream text;
    text << std::ifstream(root).rdbuf();
    std::string json = text.str();
    const std::string anchor = "{ \"template\": \"UI/Windows/LoadingScreen\" },";
    // This has to be an ASSERT: without the anchor, the insert below would get npos and throw
    // std::out_of_range.
    ASSERT_NE(json.find(anchor), std::string::npos);
    // The new child ends in its own comma and goes in front of an existing one, so the list stays
    // valid JSON.
    json.insert(json.find(anchor), "{ \"name\": \"PromoBanner\", \"components\": [ { \"type\": \"UIRect\" } ] },\n");
    std::ofstream(root) << json;

    const auto run = RunProgram({"--fast", "--quit-after", "1", "--resources", (folder / "resources").string(),
                                 "--prefs", (folder / "prefs.json").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("PromoBanner do not have Window component"), std::string::npos) << run.output;
}

TEST(ProgramUi, HeadlessRunsWriteScreenshotsOnTheirSchedule) {
    TestSupport::TempFolder folder;
    const auto run = RunProgram({"--fast", "--quit-after", "1.05", "--screenshot-every", "0.5", "--screenshot-dir",
                                 (folder / "shots").string(), "--prefs", (folder / "prefs.json").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder / "shots" / "screenshot_0001.png"));
    EXPECT_TRUE(fs::exists(folder / "shots" / "screenshot_0002.png"));
    EXPECT_FALSE(fs::exists(folder / "shots" / "screenshot_0003.png"));
    EXPECT_GT(fs::file_size(folder / "shots" / "screenshot_0002.png"), 1000u);
}

TEST(ProgramOptions, ReadScreenshotAndSafeAreaOptions) {
    const App::Options options =
        App::ParseOptions({"--screenshot-dir", "shots", "--screenshot-every", "0.25", "--safe-area", "0,80,1080,2240"});
    EXPECT_EQ(options.screenshotDir, fs::path("shots"));
    EXPECT_DOUBLE_EQ(options.screenshotEvery, 0.25);
    ASSERT_TRUE(options.safeArea.has_value());
    EXPECT_EQ(*options.safeArea, (std::array<float, 4>{0, 80, 1080, 2240}));
}

TEST(ProgramOptions, RejectBadScreenshotAndSafeAreaValues) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--screenshot-every", "1"},  // no folder
                                                                  {"--screenshot-dir", "x", "--screenshot-every", "0"},
                                                                  {"--safe-area", "0,80,1080"},
                                                                  {"--safe-area", "0,80,1080,2240,5"},
                                                                  {"--safe-area", "0,80,0,2240"},
                                                                  {"--safe-area", "a,b,c,d"},
                                                                  {"--safe-area", "0,-1,10,10"}})
        EXPECT_THROW(App::ParseOptions(args), std::invalid_argument) << args.back();
}

TEST(ProgramOptions, DecoderThreadsAreAWholeNumberOrChosenPerClip) {
    // Zero stands for "not given", which is why a typed "0" is refused below.
    EXPECT_EQ(App::ParseOptions({}).decoderThreads, 0);
    EXPECT_EQ(App::ParseOptions({"--decoder-threads", "3"}).decoderThreads, 3);
    for (const char* bad : {"0", "-2", "1.5", "65", "many", ""})
        EXPECT_THROW(App::ParseOptions({"--decoder-threads", bad}), std::invalid_argument) << bad;
}

}  // namespace
