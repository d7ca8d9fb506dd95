/*
 * Plays clips over HTTP from a server inside the test process and checks normal playback,
 * redirects, failed answers, links that must be refused, time-outs and closing during a blocked
 * open. The fixture starts the server and adds the common routes; tests add their own. A silent
 * listener stands for a host that takes connections without answering, and its count tells whether
 * anything connected. Tests that measure time turn off waiting for the decoder, so that the loop
 * goes on during the open.
 */
#include "support/VideoFixture.h"

#include "support/LocalHttpServer.h"

#include <gmock/gmock.h>

namespace VideoTests {
namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

std::string DataFile(const std::string& name) { return std::string(VL_TEST_DATA_DIR) + "/" + name; }

class VideoStreamingTest : public VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        server.ServeFile("/clip.mp4", DataFile("clip_1s.mp4"));
        server.ServeFile("/corrupt.mp4", DataFile("corrupt.mp4"));
        server.Routes().Get("/redirect.mp4", [this](const httplib::Request&, httplib::Response& res) {
            // The address is built when the request arrives, not when the route is added.
            res.set_redirect(server.Url("/clip.mp4"));
        });
    }

    TestSupport::LocalHttpServer server;
    // The comma expression starts the server while the fixture is being constructed. Members are
    // initialised in the order of declaration, so this one has to stay below the server.
    bool started = (server.Start(), true);
};

TEST_F(VideoStreamingTest, AStreamedClipPreparesThenPlaysToItsEnd) {
    Engine::VideoPlayer& player = UrlPlayer(server.Url("/clip.mp4"));
    // Unlike a loaded clip, a streamed one has no known frame count until it has been opened.
    EXPECT_EQ(player.FrameCount(), 0u);
    player.Prepare();
    Step();
    ASSERT_TRUE(player.IsPrepared()) << (events.errors.empty() ? "" : events.errors[0]);
    EXPECT_EQ(events.prepared, 1);
    EXPECT_EQ(player.FrameCount(), 30u);
    EXPECT_DOUBLE_EQ(player.FrameRate(), 30.0);

    player.Play();
    Step(61);
    EXPECT_EQ(events.ended, 1);
    EXPECT_EQ(player.Frame(), 29);
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(VideoStreamingTest, AnHttpRedirectIsFollowed) {
    Engine::VideoPlayer& player = UrlPlayer(server.Url("/redirect.mp4"));
    player.Play();
    Step();
    EXPECT_EQ(player.Frame(), 0);
}

TEST_F(VideoStreamingTest, UnreadableAnswersGiveTheErrorEventWithAMessage) {
    for (const char* path : {"/corrupt.mp4", "/missing.mp4"}) {
        // The rounds share one record, so it is cleared; otherwise the message of the round before
        // would end the wait at once.
        events = {};
        Engine::VideoPlayer& player = UrlPlayer(server.Url(path));
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return !events.errors.empty(); }, 5)) << path;
        EXPECT_THAT(events.errors[0], HasSubstr(path));
        EXPECT_EQ(player.Frame(), -1) << path;
        EXPECT_FALSE(player.IsPrepared()) << path;
    }
}

// Links that a hostile level list could hold. None of them may open a local file or
// reach another service; the canary port shows any connection.
TEST_F(VideoStreamingTest, HostileLinksNeverOpenALocalFileOrAnotherService) {
    TestSupport::SilentListener canary;
    const std::string clip = DataFile("clip_1s.mp4");
    const std::string other = canary.Address();
    // The playlist itself is a valid answer from the allowed server, but its first segment names a
    // local file and its second the canary.
    server.Routes().Get("/list.m3u8", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile://" + clip + "\n#EXTINF:1,\nhttp://" +
                            other + "/part.mp4\n#EXT-X-ENDLIST\n",
                        "application/vnd.apple.mpegurl");
    });
    // These links start as ordinary HTTP and only the answer points elsewhere, so looking at the
    // link alone is not enough to refuse them.
    const std::vector<std::string> redirectTargets = {"file://" + clip, "ftp://" + other + "/a.mp4",
                                                      "tcp://" + other, "rtsp://" + other + "/a"};
    for (size_t i = 0; i < redirectTargets.size(); ++i)
        server.Routes().Get("/to" + std::to_string(i) + ".mp4",
                            [target = redirectTargets[i]](const httplib::Request&, httplib::Response& res) {
                                // Each route holds its own copy of its target, independent of the
                                // loop variable.
                                res.set_redirect(target);
                            });

    // Local paths, wrapping prefixes, other protocols, playlists and malformed addresses. Several
    // wrap /clip.mp4, which plays without a prefix, so the refusal has to come from the prefix and
    // not from the file behind it.
    std::vector<std::string> links = {
        "file://" + clip,
        clip,
        "concat:" + clip + "|" + clip,
        "subfile:,,start,0,end,0,:" + clip,
        "data:video/mp4;base64,AAAAIGZ0eXBpc29t",
        "cache:" + server.Url("/clip.mp4"),
        "async:" + server.Url("/clip.mp4"),
        "crypto:" + server.Url("/clip.mp4"),
        "tcp://" + other,
        "udp://" + other,
        "ftp://" + other + "/a.mp4",
        "rtmp://" + other + "/a",
        "hls+" + server.Url("/list.m3u8"),
        server.Url("/list.m3u8"),
        "http:" + clip,
        "http://",
        server.Url("/clip.mp4\r\nHost: elsewhere"),
    };
    for (size_t i = 0; i < redirectTargets.size(); ++i) links.push_back(server.Url("/to" + std::to_string(i) + ".mp4"));

    for (const std::string& link : links) {
        events = {};
        Engine::VideoPlayer& player = UrlPlayer(link);
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return !events.errors.empty(); }, 5)) << link;
        // An error alone would not do, since a source could open first and fail later; no prepared
        // event may come before it either.
        EXPECT_EQ(events.prepared, 0) << link;
        EXPECT_EQ(events.errors[0].find_first_of("\r\n"), std::string::npos) << "the message is one line";
        EXPECT_EQ(player.Frame(), -1) << link;
        player.Object().Destroy();
    }
    // Destroyed objects are freed in the next step, so this one clears the last player before the
    // connections are counted.
    Step();
    EXPECT_EQ(canary.Accepted(), 0);
}

TEST_F(VideoStreamingTest, AServerThatNeverAnswersEndsTheOpenWithinTheReadTimeOut) {
    settings->waitForDecoder = false;
    // Short enough for the test to see the time-out itself end the open.
    settings->readTimeoutSeconds = 0.5;
    TestSupport::SilentListener silent;
    Engine::VideoPlayer& player = UrlPlayer("http://" + silent.Address() + "/clip.mp4");

    const auto start = Clock::now();
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return !events.errors.empty(); }, 5));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The time-out plus a quarter of a second for the steps and thread scheduling.
    EXPECT_LT(seconds, 0.5 + 0.25);
    // A connection was made, so the error comes from the missing answer and not from a refused
    // connection.
    EXPECT_GE(silent.Accepted(), 1);
    EXPECT_FALSE(player.IsPrepared());
}

TEST_F(VideoStreamingTest, DestroyingThePlayerDuringAStuckOpenReturnsAtOnce) {
    settings->waitForDecoder = false;
    // Far longer than the limits checked below, so a quick end cannot be the time-out running out.
    settings->readTimeoutSeconds = 30;
    TestSupport::SilentListener silent;
    Engine::VideoPlayer& player = UrlPlayer("http://" + silent.Address() + "/clip.mp4");
    player.Prepare();
    // The player must be destroyed while its open is blocked. Without this wait it could be closed
    // before it had connected at all.
    ASSERT_TRUE(WaitFor([&] { return silent.Accepted() == 1; }, 5));
    Step(3);

    const auto start = Clock::now();
    player.Object().Destroy();
    Step();  // frees the object
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Covers both the destroy call and the freeing of the object, so neither may wait for the
    // blocked read.
    EXPECT_LT(seconds, 0.05);
    // The interrupt ends the blocked read well before its time-out.
    EXPECT_TRUE(WaitFor([] { return Engine::VideoDecoder::RunningWorkers() == 0; }, 1.0));
    EXPECT_TRUE(events.errors.empty()) << "a closed player raises nothing";
}

}  // namespace
}  // namespace VideoTests
