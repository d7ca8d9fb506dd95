#include "ProgramRun.h"
#include "engine/net/Reachability.h"
#include "support/BreakingStream.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <fstream>
#include <mutex>

namespace {

using TestSupport::ResourcesCopy;
using TestSupport::RunProgram;

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Occurrences(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// The online variant of the game, run through --build-type on resources whose config
// points at a server on 127.0.0.1: its spreadsheet export lists the one level `video`.
class ProgramOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The video screen hands over to the lost-connection screen on a device without network.
        if (!Engine::Reachability::InterfacesReachable()) GTEST_SKIP() << "no network interface is up here";
    }
    void PointAt(const std::string& serviceAddress, const std::string& video) {
        std::ofstream(resources.dir / "config.json", std::ios::trunc)
            << R"({ "ConfigUrl": "https://sheets.example/spreadsheets/d/LEVELS/edit", "SpreadsheetServiceAddress": ")"
            << serviceAddress << R"(", "VideoLinkHost": "127.0.0.1", "ListTimeoutSeconds": 3 })";
        std::lock_guard lock(listMutex);  // the server's threads read it
        list = "video\n" + video + "?dl=0\n";
    }
    // The level list's route, for a server's routes.
    std::function<void(httplib::Server&)> ListRoute() {
        return [this](httplib::Server& routes) {
            routes.Get(R"(/spreadsheets/d/LEVELS/export)", [this](const httplib::Request&, httplib::Response& res) {
                ++listRequests;
                std::lock_guard lock(listMutex);
                res.set_content(list, "text/csv");
            });
        };
    }
    std::vector<std::string> Online(std::vector<std::string> args) {
        args.insert(args.begin(), {"--build-type", "DownloadVideosOnStart", "--resources", resources.dir.string()});
        return args;
    }

    ResourcesCopy resources;
    std::mutex listMutex;
    std::string list;
    // Atomic because the server's handler counts while the test's own thread reads.
    std::atomic<int> listRequests{0};
};

TEST_F(ProgramOnlineTest, AStreamThatBreaksHalfWayIsReopenedAndTheLevelPlaysToItsEnd) {
    TestSupport::BreakingStream stream(std::string(VL_TEST_DATA_DIR) + "/clip_3s.mp4", ListRoute());
    PointAt(stream.ServerUrl(""), stream.Url());
    // Quits once the level has ended (the endless mode would replay it for ever).
    TestSupport::RunExtras untilTheEnd;
    untilTheEnd.signal = SIGTERM;
    untilTheEnd.signalOn = "] finish";
    auto run = RunProgram(Online({"--headless", "--fast"}), 60, untilTheEnd);
    // Zero means that the program caught SIGTERM and ended by itself; death by that signal would
    // come back as 128 + 15 = 143.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Each search starts where the one before it matched, so the three must occur in this order. A
    // miss yields npos, and the searches after it then miss too.
    const auto error = run.output.find("] error cannot read");
    const auto readyAgain = run.output.find("] ready", error);
    const auto finish = run.output.find("] finish", readyAgain);
    EXPECT_NE(error, std::string::npos) << run.output;
    EXPECT_NE(readyAgain, std::string::npos) << run.output;
    EXPECT_NE(finish, std::string::npos) << "the reopened video plays on to its end:\n" << run.output;
    EXPECT_EQ(Occurrences(run.output, "] error "), 1) << run.output;
    // One request for the stream that broke and at least one for reopening it.
    EXPECT_GE(stream.Requests(), 2);
}

// A stream whose server accepts and never answers: quitting never waits for it.
TEST_F(ProgramOnlineTest, AStalledStreamNeverHoldsUpAQuit) {
    TestSupport::SilentListener silent;
    TestSupport::LocalHttpServer server;
    ListRoute()(server.Routes());
    server.Start();
    PointAt(server.Url(""), "http://" + silent.Address() + "/level.mp4");

    TestSupport::RunExtras term;
    term.signal = SIGTERM;
    term.signalOn = "] started";
    auto signalled = RunProgram(Online({"--headless", "--fast"}), 30, term);
    EXPECT_EQ(signalled.exitCode, 0) << signalled.output;
    // secondsToExit stays -1 if "] started" never appeared and no signal was sent. That would pass
    // here, but the run would then be killed at 30 s and fail the exit code check above.
    EXPECT_LT(term.secondsToExit, 1.5) << signalled.output;

    TestSupport::RunExtras timed;
    timed.signalOn = "] started";
    // 30 s of game time: a frame that waited for the stalled decoder every time would take hours.
    auto quit = RunProgram(Online({"--headless", "--fast", "--quit-after", "30"}), 30, timed);
    EXPECT_EQ(quit.exitCode, 0) << quit.output;
    EXPECT_NE(quit.output.find("] started"), std::string::npos) << "the stream was being opened:\n" << quit.output;
    EXPECT_EQ(Occurrences(quit.output, "[killed"), 0) << quit.output;
}

TEST_F(ProgramOnlineTest, OfflineTheLevelListIsNeverRequested) {
    TestSupport::LocalHttpServer server;
    ListRoute()(server.Routes());
    server.Start();
    PointAt(server.Url(""), server.Url("/level.mp4"));
    auto run = RunProgram(Online({"--headless", "--fast", "--offline", "--quit-after", "2"}), 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Error loading config"), std::string::npos) << run.output;
    // The server is up and would answer, so zero requests show that the program did not ask, not
    // that it could not.
    EXPECT_EQ(listRequests.load(), 0);
}

TEST_F(ProgramOnlineTest, ADamagedConfigStopsStartUpNamingTheFileAndThePlace) {
    // The text breaks off after the colon, still on its first line, which is the place the error
    // has to name.
    std::ofstream(resources.dir / "config.json", std::ios::trunc) << "{ \"ConfigUrl\": ";
    auto run = RunProgram(Online({"--headless", "--fast", "--quit-after", "2"}), 30);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("config.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("line 1"), std::string::npos) << run.output;
    EXPECT_EQ(Occurrences(run.output, "] [error] "), 1) << run.output;
}

}  // namespace
