#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using TestSupport::RunProgram;

int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(ProgramTest, RunsHeadlessAndQuitsCleanlyAfterTheGivenTime) {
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
    for (auto args : std::vector<std::vector<std::string>>{{"--bogus"}, {"--quit-after", "soon"}, {"--resources"}}) {
        auto result = RunProgram(args);
        EXPECT_NE(result.exitCode, 0) << args[0];
        EXPECT_EQ(CountLines(result.output), 1) << result.output;
    }
}

// A copy of the packed resources that a test may change.
struct ResourcesCopy {
    std::filesystem::path dir;
    ResourcesCopy() : dir(std::filesystem::temp_directory_path() / ("vl-resources-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::copy(VL_RESOURCES_DIR, dir, std::filesystem::copy_options::recursive);
    }
    ~ResourcesCopy() { std::filesystem::remove_all(dir); }
};

TEST(ProgramTest, TheShippedFlowPlaysOffersInterstitialsAndReplaysTheLevel) {
    auto result = RunProgram({"--headless", "--fast", "--quit-after", "120"}, 120);
    EXPECT_EQ(result.exitCode, 0) << result.output;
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
    ResourcesCopy copy;
    std::filesystem::remove(copy.dir / "Balance" / "Level_3.mp4");
    auto result = RunProgram({"--headless", "--fast", "--quit-after", "1", "--resources", copy.dir.string()});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("Level 3 balance not found"), std::string::npos) << result.output;
    EXPECT_EQ(CountLines(result.output), 1) << result.output;
}

TEST(ProgramTest, AMalformedFirstSceneIsOneLineNamingTheFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("vl-bad-resources-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(VL_RESOURCES_DIR, dir, fs::copy_options::recursive);
    std::ofstream(dir / "Scenes" / "Main.json") << "{ \"objects\": [ { \"name\": ";
    auto result = RunProgram({"--headless", "--fast", "--quit-after", "1", "--resources", dir.string()});
    fs::remove_all(dir);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("Main.json"), std::string::npos) << result.output;
    EXPECT_EQ(CountLines(result.output), 1) << result.output;
}

}  // namespace
