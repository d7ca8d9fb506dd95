#include "app/content/ClipChecks.h"
#include "app/content/ContentEngine.h"
#include "app/content/LevelDownload.h"
#include "app/content/PullManifest.h"
#include "support/Gzip.h"
#include "tests/app/content/ContentFixture.h"

#include <gmock/gmock.h>

namespace ContentTests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Servers that behave in ways the pull must take in its stride.
class PullServersTest : public ContentFixture {};

TEST_F(PullServersTest, AServerThatGzipsEveryAnswerStillGivesEachClipByteForByte) {
    ServeThreeLevels();
    std::vector<std::string> encodingsAsked;
    server.Routes().Get(R"(/packed/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        encodingsAsked.push_back(req.get_header_value("Accept-Encoding"));
        res.set_header("Content-Encoding", "gzip");
        res.set_content(TestSupport::Gzip(clips.at(req.matches[1]).bytes), "video/mp4");
    });
    SetList({server.Url("/packed/a?dl=0"), server.Url("/packed/b?dl=0")});

    const Outcome pull = Pull();
    ASSERT_EQ(pull.exitCode, 0) << pull.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_1.mp4"), TestClip("clip_1s"));
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("clip_3s"));
    std::lock_guard lock(mutex);
    EXPECT_THAT(encodingsAsked, ::testing::Each(std::string("identity"))) << "a video is asked for as stored";
}

// An ETag of bytes that are not text, and a link with a Latin-1 letter, are kept byte for
// byte: the pull finishes, and the next one asks with the same tag and fetches nothing.
TEST_F(PullServersTest, HeaderAndLinkBytesThatAreNotUtf8AreKeptAndAskedWithAgain) {
    const std::string tag = "\"\xff\xfe\"";
    std::vector<std::string> asked;
    server.Routes().Get(R"(/odd/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        asked.push_back(req.get_header_value("If-None-Match"));
        res.set_header("ETag", tag);
        if (req.get_header_value("If-None-Match") == tag) {
            res.status = 304;
            return;
        }
        res.set_content(TestClip(req.matches[1] == "caf\xe9" ? "clip_3s" : "clip_1s"), "video/mp4");
    });
    SetList({server.Url("/odd/plain?dl=0"), server.Url("/odd/caf\xe9?dl=0")});

    const Outcome first = Pull();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("clip_3s"));
    std::string problem;
    const auto manifest = App::Content::PullManifest::Read(Clips(), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(manifest.Find(1)->etag, tag);
    EXPECT_EQ(manifest.Find(2)->link, server.Url("/odd/caf\xe9?dl=1"));

    const Outcome second = Pull();
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_THAT(second.output, HasSubstr("0 fetched, 2 unchanged"));
    std::lock_guard lock(mutex);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2], tag);
    EXPECT_EQ(asked[3], tag);
}

// A server that knows nothing of ranges: every answer is "200" with the whole length,
// and while `cuts` lasts it closes the connection half-way. It keeps the Range headers asked.
class RangelessServer {
public:
    RangelessServer(std::string body, int cuts) : _body(std::move(body)), _cuts(cuts) {
        _socket = TestSupport::ListenOnLoopback(_port);
        _thread = std::thread([this] {
            for (int client; (client = ::accept(_socket, nullptr, nullptr)) >= 0; ::close(client)) Answer(client);
        });
    }
    ~RangelessServer() {
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    std::vector<std::string> Ranges() {
        std::lock_guard lock(_mutex);
        return _ranges;
    }

private:
    void Answer(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        std::string range;
        if (const size_t at = request.find("\r\nRange: "); at != std::string::npos)
            range = request.substr(at + 9, request.find("\r\n", at + 2) - at - 9);
        {
            std::lock_guard lock(_mutex);
            _ranges.push_back(range);
        }
        const size_t sent = _cuts-- > 0 ? _body.size() / 2 : _body.size();
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nETag: \"v1\"\r\nContent-Length: " +
                                 std::to_string(_body.size()) + "\r\nConnection: close\r\n\r\n";
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        ::send(client, _body.data(), sent, MSG_NOSIGNAL);
    }

    std::string _body;
    std::atomic<int> _cuts;
    int _socket = -1;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::vector<std::string> _ranges;
};

// On such a server a cut download starts again from the first byte, and when it never
// gets through, the failure says why.
TEST_F(PullServersTest, ACutOnAServerWithoutRangesStartsOverAndNamesTheRealCause) {
    const std::string clip = TestClip("clip_3s");
    RangelessServer once(clip, 1);
    SetList({once.Url("/clip?dl=0")});
    const Outcome fetched = Pull();
    ASSERT_EQ(fetched.exitCode, 0) << fetched.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_1.mp4"), clip);
    const std::vector<std::string> ranges = once.Ranges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1], "bytes=" + std::to_string(clip.size() / 2) + "-") << "a resume was asked for";

    RangelessServer never(clip, 1000);
    SetList({never.Url("/clip?dl=0")});
    const Outcome failed = Pull();
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_THAT(failed.output, HasSubstr("transfer closed"));
    EXPECT_THAT(failed.output, HasSubstr("does not resume downloads"));
    EXPECT_THAT(failed.output, Not(HasSubstr("byte ranges")));
    EXPECT_EQ(ReadFile(Clips() / "Level_1.mp4"), clip) << "the older clip stays";
}

// Links of a host whose name does not resolve: the name is looked up for the first
// downloads only, and the others fail at once without a request of their own.
TEST_F(PullServersTest, LinksOfAHostThatDoesNotResolveFailWithoutEachBeingTried) {
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
        lines.push_back("http://no-such-host.invalid/127.0.0.1/" + std::to_string(i) + "?dl=0");
    SetList(lines);
    const Outcome pull = Pull(4);
    EXPECT_EQ(pull.exitCode, 1);
    EXPECT_THAT(pull.output, HasSubstr("400 levels of 400 failed"));
    size_t notTried = 0;
    for (size_t at = 0; (at = pull.output.find("does not resolve (not tried again)", at)) != std::string::npos; ++at)
        ++notTried;
    // Lines of the summary and of the progress: each level that was not tried appears in both.
    EXPECT_GE(notTried, 2u * (400 - 4));
}

// A download counts every try against one stall limit: a server that accepts and stays
// silent fails the level once that limit has passed, not after a full limit per try.
TEST_F(PullServersTest, ASilentServerFailsTheLevelOnceTheStallLimitHasPassed) {
    TestSupport::SilentListener silent;
    App::Content::ContentEngine engine(Resources());
    App::Content::ClipChecks checks(1);
    App::Content::PullShared shared{checks, 1.0, {}};
    App::Content::LevelDownload download(1, "http://" + silent.Address() + "/clip.mp4", std::nullopt,
                                         Folder() / "staging", shared);
    engine.Start(download.Run());
    engine.RunUntil([&] { return download.State() != App::Content::LevelDownload::Result::Running; }, 0.05);
    EXPECT_EQ(download.State(), App::Content::LevelDownload::Result::Failed);
    EXPECT_EQ(download.Failure(), "no byte arrived for 1 s");
    EXPECT_EQ(silent.Accepted(), 1) << "no second try once the limit has passed";
}

}  // namespace
}  // namespace ContentTests
