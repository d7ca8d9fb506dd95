/*
 * Plays sources that are damaged, cut short, unreachable or stalled, and checks what the player
 * reports and how long a frame may be held up. The fixture collects the players' endings and
 * errors in events, and Step runs frames. Opening and reading can fail well after Play, so tests
 * step until an error turns up or a limit is reached. The stalled cases measure real time and fill
 * in settings before they make their player.
 */
#include "support/VideoFixture.h"

#include "engine/core/Errors.h"
#include "support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace VideoTests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Clock = std::chrono::steady_clock;

// Real time from a steady clock, so a change of the system time cannot bend the result.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class AwkwardSourcesTest : public VideoFixture {};

TEST_F(AwkwardSourcesTest, AClipWhoseSizeIsKnownOnlyFromItsStreamLoadsAndPlays) {
    auto clip = Runtime().GetResources().Load<Engine::VideoClip>("mpeg4_part2");
    EXPECT_EQ(clip->Width(), 64);
    EXPECT_EQ(clip->Height(), 64);
    EXPECT_EQ(clip->FrameCount(), 30u);
    Engine::VideoPlayer& player = MakePlayer("mpeg4_part2");
    player.Play();
    Step(61);
    EXPECT_EQ(events.ended, 1);
    // Frames count from 0, so 29 is the last of 30 and stays current after the end.
    EXPECT_EQ(player.Frame(), 29);
    // The message after << is built only when the check fails, and then the list has an entry to
    // read.
    EXPECT_TRUE(events.errors.empty()) << events.errors[0];
}

TEST_F(AwkwardSourcesTest, TheLibrarysOwnMessagesReachTheLogOnTheMainThreadWithoutTheirContext) {
    // The header is whole, the pictures are noise: the decoder complains while it plays.
    Engine::VideoPlayer& player = MakePlayer("damaged_frames");
    player.Play();
    StepUntil([&] { return !events.errors.empty() || events.ended > 0; }, 10);
    // A few more frames, so that messages still on their way reach the log before it is read.
    Step(5);
    std::vector<std::string> library;
    for (const Engine::LogLine& line : Log().Lines())
        if (line.text.rfind("ffmpeg ", 0) == 0) {
            library.push_back(line.text);
            EXPECT_EQ(line.level, Engine::LogLevel::Warning);
        }
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(library.empty());
    for (const std::string& text : library) {
        EXPECT_THAT(text, Not(HasSubstr("@ 0x"))) << "no context pointer";
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

TEST_F(AwkwardSourcesTest, AFailedOpenSaysWhatTheLibrarySaidInItsOneLine) {
    // The start of an MP4 (its type box) and no header after it, as a cut download leaves it.
    const std::filesystem::path file = TempDir() / "cut.mp4";
    const char bytes[] =
        "\0\0\0\x18"
        "ftypisom\0\0\x02\0isommp41\0\0\0\x10"
        "freebroken!!";
    // The length is given because the bytes contain zeros; the minus one drops the literal's own
    // closing zero. The temporary stream closes at the end of the statement, so the file is
    // complete before it is opened below.
    std::ofstream(file, std::ios::binary).write(bytes, sizeof bytes - 1);
    try {
        Engine::VideoClip::FromFile(file);
        ADD_FAILURE() << "a clip without a header loaded";
    } catch (const Engine::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("cut.mp4"));
        EXPECT_THAT(e.what(), HasSubstr("moov atom not found"));
        EXPECT_THAT(e.what(), Not(HasSubstr("@ 0x")));
    }
    // Gives a late message the chance to reach the log, so that the count of 0 means something.
    Step();
    EXPECT_EQ(Log().CountContaining("moov atom"), 0) << "said once, in the error";
}

class AwkwardStreamsTest : public VideoFixture {
protected:
    TestSupport::LocalHttpServer server;
};

TEST_F(AwkwardStreamsTest, FailedOpensSayWhatHappened) {
    // Redirects to itself without end, so only a limit on redirects can finish the open.
    server.Routes().Get("/loop.mp4", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.Url("/loop.mp4"));
    });
    server.Routes().Get("/to-file.mp4", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    server.Start();
    // A label longer than 63 characters cannot be looked up: it fails without asking any
    // name server.
    const std::string unresolvable = "http://" + std::string(70, 'a') + ".invalid/level.mp4";
    struct Case {
        std::string url;
        std::string says;
    };
    const Case cases[] = {
        {unresolvable, "host not found"},
        {server.Url("/loop.mp4"), "too many redirects"},
        {server.Url("/to-file.mp4"), "refused a redirect to a file: address"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so errors[0] below is this player's own message.
        events = {};
        Engine::VideoPlayer& player = UrlPlayer(c.url);
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return !events.errors.empty(); }, 10)) << c.url;
        EXPECT_THAT(events.errors[0], HasSubstr(c.says)) << c.url;
        // The library's general texts would hide the cause; neither may stand in the message.
        EXPECT_THAT(events.errors[0], Not(HasSubstr("Input/output error"))) << c.url;
        EXPECT_THAT(events.errors[0], Not(HasSubstr("Invalid argument"))) << c.url;
        // Gone before the next case starts, so that it cannot add to the next one's events.
        player.Object().Destroy();
        Step();
    }
}

TEST_F(AwkwardStreamsTest, AStalledStreamHoldsUpOneFrameAtMostAndTheGameGoesOn) {
    settings->readTimeoutSeconds = 30;
    settings->openTimeoutSeconds = 30;
    // Far below the two 30 s timeouts, so it is this limit that ends the first frame's wait.
    settings->waitLimitSeconds = 0.3;
    TestSupport::SilentListener silent;
    Engine::VideoPlayer& player = UrlPlayer("http://" + silent.Address() + "/level.mp4");
    player.Play();
    auto start = Clock::now();
    Step();
    EXPECT_GE(SecondsSince(start), 0.3) << "the first frame waits for the decoder";
    start = Clock::now();
    // If each of these frames waited its 0.3 s, they would take 18 s together.
    Step(60);
    EXPECT_LT(SecondsSince(start), 0.3) << "later frames do not wait for a stalled decoder";
    // Neither prepared nor failed: the open is still pending, as its timeout has not run out.
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(AwkwardStreamsTest, AStopRequestEndsAWaitForTheDecoderAtOnce) {
    settings->readTimeoutSeconds = 30;
    settings->openTimeoutSeconds = 30;
    settings->waitLimitSeconds = 30;
    // Atomic, because the helper thread writes it while the main thread waits inside Step. The
    // settings hold only its address, so it has to outlive the wait.
    std::atomic<bool> stop{false};
    settings->stopWaiting = &stop;
    TestSupport::SilentListener silent;
    Engine::VideoPlayer& player = UrlPlayer("http://" + silent.Address() + "/level.mp4");
    player.Play();
    std::thread signal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    const auto start = Clock::now();
    Step();
    signal.join();
    // The flag is set after 0.1 s and every other limit is 30 s, so a result under 2 s can only
    // come from the stop request.
    EXPECT_LT(SecondsSince(start), 2.0);
    player.Object().Destroy();
    Step();
}

}  // namespace
}  // namespace VideoTests
