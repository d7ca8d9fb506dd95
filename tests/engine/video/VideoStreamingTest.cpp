/*
 * Plays clips by URL from small servers run by the tests, and checks normal playback, redirects,
 * error messages, refused links, time-outs and closing during an open. The fixture's server offers
 * whole files and a redirect, NoRangeServer answers without ranges, and SilentListener accepts
 * connections but sends no answer. UrlPlayer makes the player, the loop is stepped as for local
 * clips, and results are read from the player and the fixture's `events`. Tests that measure real
 * time turn waitForDecoder off, so that a blocked read does not hold up the loop.
 */
#include "support/VideoFixture.h"

#include "support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <poll.h>

#include <fstream>
#include <sstream>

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
            res.set_redirect(server.Url("/clip.mp4"));
        });
    }

    TestSupport::LocalHttpServer server;
    // The comma expression starts the server while the fixture is being built. It must stay below
    // `server`, because members are initialised in the order they are declared; SetUp adds the
    // routes afterwards.
    bool started = (server.Start(), true);
};

// An HTTP server that answers every request, a range request too, with the whole file and
// a 200, as some simple servers do; it counts the requests.
class NoRangeServer {
public:
    // The body and the listening socket are in place before the thread starts, since Serve uses
    // both without a lock.
    explicit NoRangeServer(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        _body = bytes.str();
        _socket = TestSupport::ListenOnLoopback(_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~NoRangeServer() {
        // The order matters: the flag ends the loop in Serve, the join waits for the thread to
        // leave it, and only then is the socket closed, so the thread never polls a closed
        // descriptor.
        _stopping = true;
        _thread.join();
        ::close(_socket);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/clip.mp4"; }
    int Requests() const { return _requests; }

private:
    void Serve() {
        while (!_stopping) {
            pollfd ready{_socket, POLLIN, 0};
            // Waiting at most 20 ms at a time lets the loop look at the stop flag regularly even
            // when no client comes.
            if (::poll(&ready, 1, 20) <= 0) continue;
            const int client = ::accept(_socket, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char chunk[1024];
            // Headers may arrive in several pieces, so reading goes on until the blank line that
            // ends them. A client that is silent for a second or hangs up ends the wait. The text
            // is searched only for that blank line, which is why a range header has no effect on
            // the answer.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd in{client, POLLIN, 0};
                if (::poll(&in, 1, 1000) <= 0) break;
                const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
                if (got <= 0) break;
                request.append(chunk, static_cast<size_t>(got));
            }
            ++_requests;
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " + std::to_string(_body.size()) +
                "\r\nConnection: close\r\n\r\n" + _body;
            // send may take only part of the data, so the loop continues from what has gone out.
            // MSG_NOSIGNAL turns a client that has hung up into an error return, where a SIGPIPE
            // would end the whole test process; a player that closes early is normal here.
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t put = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<size_t>(put);
            }
            ::close(client);
        }
    }

    std::string _body;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

TEST_F(VideoStreamingTest, AStreamedClipPreparesThenPlaysToItsEnd) {
    Engine::VideoPlayer& player = UrlPlayer(server.Url("/clip.mp4"));
    // A URL says nothing about its clip, so the count is 0 until the open has read the stream,
    // unlike a clip resource, which knows its count beforehand.
    EXPECT_EQ(player.FrameCount(), 0u);
    player.Prepare();
    Step();
    ASSERT_TRUE(player.IsPrepared()) << (events.errors.empty() ? "" : events.errors[0]);
    EXPECT_EQ(events.prepared, 1);
    EXPECT_EQ(player.FrameCount(), 30u);
    EXPECT_DOUBLE_EQ(player.FrameRate(), 30.0);

    player.Play();
    // Preparing did not use up any clip time: the first of these steps shows picture 0 and the
    // 61st, at 1 s, raises the end.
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
        // Cleared for each path, so that errors[0] below belongs to this path and not to the one
        // before.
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
    // Its address is used as the target in the playlist, the redirects and several links, so a
    // connection made through any of them shows up in its count.
    TestSupport::SilentListener canary;
    const std::string clip = DataFile("clip_1s.mp4");
    const std::string other = canary.Address();
    // The playlist itself is served normally; its two entries point at a local file and at the
    // canary, so following either one would be noticed as a prepared clip or a connection.
    server.Routes().Get("/list.m3u8", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile://" + clip + "\n#EXTINF:1,\nhttp://" +
                            other + "/part.mp4\n#EXT-X-ENDLIST\n",
                        "application/vnd.apple.mpegurl");
    });
    const std::vector<std::string> redirectTargets = {"file://" + clip, "ftp://" + other + "/a.mp4", "tcp://" + other,
                                                      "rtsp://" + other + "/a"};
    // Each target gets its own route, /to0.mp4 to /to3.mp4, and each handler holds its own copy of
    // the target. The first request is plain HTTP, so it is the redirect that has to be refused.
    for (size_t i = 0; i < redirectTargets.size(); ++i)
        server.Routes().Get("/to" + std::to_string(i) + ".mp4",
                            [target = redirectTargets[i]](const httplib::Request&, httplib::Response& res) {
                                res.set_redirect(target);
                            });

    // Several entries wrap a file or URL that is playable by itself, such as /clip.mp4 behind
    // \"cache:\", so a refusal is due to the form of the link and not to its content. The last one
    // carries a line break, which must not reach the error message.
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
        EXPECT_EQ(events.prepared, 0) << link;
        EXPECT_EQ(events.errors[0].find_first_of("\r\n"), std::string::npos) << "the message is one line";
        EXPECT_EQ(player.Frame(), -1) << link;
        player.Object().Destroy();
    }
    // Lets the loop finish the last Destroy before the canary is read, so the count covers all the
    // links.
    Step();
    EXPECT_EQ(canary.Accepted(), 0);
}

TEST_F(VideoStreamingTest, FromAServerWithoutRangeRequestsAReplayOpensTheClipAgainFromItsStart) {
    NoRangeServer noRanges(DataFile("clip_1s.mp4"));
    Engine::VideoPlayer& player = UrlPlayer(noRanges.Url());
    player.Play();
    Step(61);
    ASSERT_EQ(events.ended, 1) << (events.errors.empty() ? "" : events.errors[0]);
    // Taken after the first pass, so that the comparison at the end counts only what the replay
    // asked for. Without ranges the server cannot send the clip from a chosen point, and going
    // back to the start takes a new request.
    const int requests = noRanges.Requests();
    player.Play();
    Step();
    EXPECT_EQ(player.Frame(), 0);
    Step(60);
    EXPECT_EQ(events.ended, 2);
    EXPECT_EQ(player.Frame(), 29);
    EXPECT_GT(noRanges.Requests(), requests);
    // The streamed text is evaluated only when the check fails, and then there is an errors[0] to
    // read.
    EXPECT_TRUE(events.errors.empty()) << events.errors[0];
}

TEST_F(VideoStreamingTest, AClipWithItsIndexAtTheEndFromAServerWithoutRangeRequestsSaysWhyItCannotPlay) {
    NoRangeServer noRanges(DataFile("index_at_end.mp4"));
    Engine::VideoPlayer& player = UrlPlayer(noRanges.Url());
    // The second round shows that a failed open can be tried again and gives the same explanation.
    // An index behind the pictures has to be read before they can be decoded, which calls for
    // jumping within the file.
    for (int opening = 1; opening <= 2; ++opening) {
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return static_cast<int>(events.errors.size()) == opening; }, 5));
        // Further steps give a repeated error time to appear; the count must still equal the
        // number of openings.
        Step(3);
        ASSERT_EQ(static_cast<int>(events.errors.size()), opening) << "one error an opening";
        EXPECT_THAT(events.errors.back(), HasSubstr("does not answer range requests"));
        EXPECT_THAT(events.errors.back(), HasSubstr("index is at its end"));
        EXPECT_EQ(player.Frame(), -1);
    }
    EXPECT_EQ(events.prepared, 0);
}

TEST_F(VideoStreamingTest, AServerThatNeverAnswersEndsTheOpenWithinTheReadTimeOut) {
    settings->waitForDecoder = false;
    settings->readTimeoutSeconds = 0.5;
    TestSupport::SilentListener silent;
    Engine::VideoPlayer& player = UrlPlayer("http://" + silent.Address() + "/clip.mp4");

    const auto start = Clock::now();
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return !events.errors.empty(); }, 5));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Real time is measured, not game time. The open may take the 0.5 s time-out plus 0.25 s for
    // noticing it and stepping the loop.
    EXPECT_LT(seconds, 0.5 + 0.25);
    // Proves that the player did connect and then waited for an answer; a refused connection would
    // also give a quick error.
    EXPECT_GE(silent.Accepted(), 1);
    EXPECT_FALSE(player.IsPrepared());
}

TEST_F(VideoStreamingTest, DestroyingThePlayerDuringAStuckOpenReturnsAtOnce) {
    settings->waitForDecoder = false;
    // Far longer than the waits below, so the time-out cannot be what ends the worker.
    settings->readTimeoutSeconds = 30;
    TestSupport::SilentListener silent;
    Engine::VideoPlayer& player = UrlPlayer("http://" + silent.Address() + "/clip.mp4");
    player.Prepare();
    // Waits until the connection is accepted, so that Destroy comes while the open is waiting for
    // an answer and not before it has begun.
    ASSERT_TRUE(WaitFor([&] { return silent.Accepted() == 1; }, 5));
    Step(3);

    const auto start = Clock::now();
    player.Object().Destroy();
    Step();  // frees the object
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Destroying and freeing together must take under 50 ms, which holds only if the loop does not
    // wait for the blocked worker; the worker is given up to a second to end by itself afterwards.
    EXPECT_LT(seconds, 0.05);
    // The interrupt ends the blocked read well before its time-out.
    EXPECT_TRUE(WaitFor([] { return Engine::VideoDecoder::RunningWorkers() == 0; }, 1.0));
    EXPECT_TRUE(events.errors.empty()) << "a closed player raises nothing";
}

}  // namespace
}  // namespace VideoTests
