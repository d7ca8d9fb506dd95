/*
 * Runs the HTTP client against a server on the local machine and checks how requests end: success,
 * error status, size cap, redirects, time-out, refusal and abort. Requests make progress in the
 * engine's frames, so a test starts one and then steps frames until it is done, and completion
 * handlers run inside those steps. The server's handlers run on other threads and pass what they
 * saw back through captured variables, which tests read once the request has ended. A separate
 * listener counts connections, to prove that forbidden addresses are never contacted. The later
 * tests cover conditional and range requests, body sinks and compression.
 */
#include "engine/net/HttpClient.h"

#include "support/EngineFixture.h"
#include "support/Gzip.h"
#include "support/LocalHttpServer.h"
#include "support/WallClockWait.h"

#include <gmock/gmock.h>

#include <atomic>

namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

class HttpClientTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& routes = server.Routes();
        routes.Get("/hello",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "text/plain");
        });
        // Holds the answer back until the test sets the release flag, or for 5 seconds at most, so
        // a forgotten release cannot block the server for good.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            TestSupport::WaitFor([this] { return release.load(); }, 5);
            res.set_content("late", "text/plain");
        });
        routes.Get("/moved",
                   [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/hello")); });
        // Redirects to itself without end, so a request for it ends when the limit on redirects is
        // reached.
        routes.Get("/loop",
                   [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/loop")); });
        routes.Get("/to-file",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        // Points at a port that really listens. If the client followed the ftp redirect, the
        // listener would count a connection, which an error message alone could not show.
        routes.Get("/to-canary", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://" + canary.Address() + "/x");
        });
        server.Start();
    }
    void TearDown() override {
        // Comes before the rest of the teardown, so that a handler still waiting in /slow returns
        // at once instead of holding things up until its own limit.
        release = true;
        EngineFixture::TearDown();
    }

    // Starts a GET and counts its completions. The handler is added after Get has returned, which
    // works because a request never completes inside Get, not even a refused one; it completes in
    // a later frame.
    std::shared_ptr<Engine::HttpRequest> Fetch(const std::string& url, Engine::HttpRequestOptions options = {}) {
        auto request = Engine::HttpClient::Of(Runtime()).Get(url, options);
        request->Completed.Add([this](Engine::HttpRequest*) { ++completions; });
        return request;
    }
    // Steps one frame per poll until the request is done or the time is up. Waiting without
    // stepping would not help, since the request is completed by the frame loop. Callers assert
    // the result before they look at the request.
    bool StepUntilDone(const std::shared_ptr<Engine::HttpRequest>& request, double seconds = 5) {
        return TestSupport::WaitFor(
            [&] {
                Step();
                return request->IsDone();
            },
            seconds);
    }

    TestSupport::SilentListener canary;
    TestSupport::LocalHttpServer server;
    // Atomic because the test thread sets it while a server thread polls it.
    std::atomic<bool> release{false};
    // Counts completions of all requests made through Fetch. Loops over several cases set it back
    // to zero for each one.
    int completions = 0;
};

TEST_F(HttpClientTest, ASuccessfulGetCompletesInALaterFrameWithTheBody) {
    auto request = Fetch(server.Url("/hello"));
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_EQ(request->Bytes(), (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_TRUE(request->Error().empty());
    // Further frames after the end show that the completion is raised once and not again.
    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Engine::HttpClient::Of(Runtime()).RunningCount(), 0);
}

TEST_F(HttpClientTest, FailuresCompleteWithAnErrorAndNoBody) {
    struct Case {
        std::string path;
        Engine::HttpRequestOptions options;
        long status;
        std::string error;
    };
    // The limit of 1000 bytes is a tenth of what /big sends. The status there is still 200,
    // because the headers arrived in order before the body grew too large.
    Engine::HttpRequestOptions small;
    small.maxResponseBytes = 1000;
    Engine::HttpRequestOptions fewRedirects;
    fewRedirects.maxRedirects = 3;
    const std::vector<Case> cases = {
        {"/missing", {}, 404, "HTTP 404"},        {"/big", small, 200, "larger than 1000 bytes"},
        {"/loop", fewRedirects, 302, "redirect"}, {"/to-file", {}, 302, "file"},
        {"/to-canary", {}, 302, "ftp"},
    };
    // The redirect cases report 302, the status of the last answer received, as the refused target
    // never gave one. In every case the text stays empty, so no part of a failed body is handed
    // out.
    for (const Case& c : cases) {
        completions = 0;
        auto request = Fetch(server.Url(c.path), c.options);
        ASSERT_TRUE(StepUntilDone(request)) << c.path;
        EXPECT_FALSE(request->Succeeded()) << c.path;
        EXPECT_EQ(request->StatusCode(), c.status) << c.path;
        EXPECT_THAT(request->Error(), HasSubstr(c.error)) << c.path;
        EXPECT_TRUE(request->Text().empty()) << c.path;
        EXPECT_EQ(completions, 1) << c.path;
    }
    EXPECT_EQ(canary.Accepted(), 0);
}

TEST_F(HttpClientTest, ABodyWithinTheCapAndAnHttpRedirectSucceed) {
    Engine::HttpRequestOptions options;
    // Exactly the length of the body, which shows that the cap is inclusive.
    options.maxResponseBytes = 10000;
    auto big = Fetch(server.Url("/big"), options);
    // Both requests are under way together, so stepping for the first also moves the second on,
    // and it may be done before its own wait begins.
    auto moved = Fetch(server.Url("/moved"));
    ASSERT_TRUE(StepUntilDone(big));
    ASSERT_TRUE(StepUntilDone(moved));
    EXPECT_TRUE(big->Succeeded());
    EXPECT_EQ(big->Text().size(), 10000u);
    EXPECT_TRUE(moved->Succeeded());
    EXPECT_EQ(moved->Text(), "hello");
}

TEST_F(HttpClientTest, ARequestSlowerThanItsTimeOutEndsInError) {
    Engine::HttpRequestOptions options;
    options.timeoutSeconds = 0.3;
    auto request = Fetch(server.Url("/slow"), options);
    const auto start = Clock::now();
    ASSERT_TRUE(StepUntilDone(request));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(request->Succeeded());
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
    // Allows half a second on top of the time-out of 0.3 s for frame steps and scheduling. That is
    // still far below the 5 s the server would wait.
    EXPECT_LT(seconds, 0.3 + 0.5);
    // Lets the server answer after the request has already failed. The extra frames show that this
    // late answer neither completes it a second time nor turns it into a success.
    release = true;
    Step(5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(request->Succeeded());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // The last entry is a bare path without a scheme, which must be refused like the foreign
    // schemes rather than completed from some base address.
    for (const std::string& url :
         std::vector<std::string>{"file:///etc/passwd", "ftp://" + canary.Address() + "/", "gopher://x", "/hello"}) {
        completions = 0;
        auto request = Fetch(url);
        EXPECT_FALSE(request->IsDone()) << "completes in the frame loop";
        // One frame is enough, as a refused address needs no network. The refusal is still
        // reported through the normal completion and not from inside Get.
        Step();
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_FALSE(request->Succeeded()) << url;
        EXPECT_THAT(request->Error(), HasSubstr("refused")) << url;
        EXPECT_EQ(completions, 1) << url;
    }
    EXPECT_EQ(canary.Accepted(), 0);
}

TEST_F(HttpClientTest, AnAbortedRequestEndsAsFailed) {
    auto request = Fetch(server.Url("/slow"));
    // Gives the request two frames before it is aborted. The server is still holding the answer
    // back, so the request cannot have finished by then.
    Step(2);
    request->Abort();
    Step();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_EQ(completions, 1);
}

TEST_F(HttpClientTest, ANewRequestStartedFromACompletionHandlerRuns) {
    std::shared_ptr<Engine::HttpRequest> second;
    auto first = Fetch(server.Url("/hello"));
    // Starts a request from inside a completion, while the client is still dealing with finished
    // ones. Its list of running requests must stand being added to at that moment.
    first->Completed.Add([&](Engine::HttpRequest*) { second = Fetch(server.Url("/moved")); });
    ASSERT_TRUE(StepUntilDone(first));
    ASSERT_TRUE(second);
    ASSERT_TRUE(StepUntilDone(second));
    EXPECT_EQ(second->Text(), "hello");
}

// Conditional and partial requests, and a body handed on as it arrives, as a resumable
// download uses them.
TEST_F(HttpClientTest, AConditionalRequestAnsweredNotModifiedSucceedsWithoutABody) {
    std::string seenTag, seenDate;
    // The route answers 304 when the tag sent matches its own and the full body otherwise, and it
    // keeps the request headers for the checks below.
    server.Routes().Get("/tagged", [&](const httplib::Request& req, httplib::Response& res) {
        seenTag = req.get_header_value("If-None-Match");
        seenDate = req.get_header_value("If-Modified-Since");
        res.set_header("ETag", "\"v1\"");
        if (seenTag == "\"v1\"") res.status = 304;
        else res.set_content("fresh", "text/plain");
    });
    Engine::HttpRequestOptions conditional;
    conditional.ifNoneMatch = "\"v1\"";
    conditional.ifModifiedSince = "Wed, 21 Oct 2026 07:28:00 GMT";
    auto unchanged = Fetch(server.Url("/tagged"), conditional);
    ASSERT_TRUE(StepUntilDone(unchanged));
    EXPECT_TRUE(unchanged->Succeeded()) << unchanged->Error();
    EXPECT_TRUE(unchanged->NotModified());
    EXPECT_TRUE(unchanged->Text().empty());
    EXPECT_EQ(seenDate, "Wed, 21 Oct 2026 07:28:00 GMT");

    // This tag no longer matches the server's "v1", so the same options now bring the whole body,
    // and the request must not count as unmodified.
    conditional.ifNoneMatch = "\"v0\"";
    auto changed = Fetch(server.Url("/tagged"), conditional);
    ASSERT_TRUE(StepUntilDone(changed));
    EXPECT_FALSE(changed->NotModified());
    EXPECT_EQ(changed->Text(), "fresh");
    // The server set the name as "ETag"; finding it as "etag" shows that the lookup ignores case.
    EXPECT_EQ(changed->Header("etag"), "\"v1\"");

    // Without a conditional header a 304 is a failed answer like any other.
    server.Routes().Get("/always-304", [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
    auto unasked = Fetch(server.Url("/always-304"));
    ASSERT_TRUE(StepUntilDone(unasked));
    EXPECT_FALSE(unasked->Succeeded());
}

TEST_F(HttpClientTest, ARangeRequestHandsTheRestOfTheBodyToTheSinkWithItsHeaders) {
    std::string body(3000, 'x');
    // Repeats the alphabet, so a part cut at the wrong offset would differ. Byte 1000, for
    // example, is 'm', as 1000 % 26 is 12.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    std::string seenRange, seenIfRange;
    server.Routes().Get("/file", [&](const httplib::Request& req, httplib::Response& res) {
        seenRange = req.get_header_value("Range");
        seenIfRange = req.get_header_value("If-Range");
        // Offers all 3000 bytes; the server library cuts out the range asked for and answers 206.
        // From offset 1000 that leaves bytes 1000 to 2999, which is 2000 in number.
        res.set_content(body, "video/mp4");
    });
    Engine::HttpRequestOptions options;
    options.rangeFrom = 1000;
    options.ifRange = "\"v1\"";
    std::string received;
    long statusAtFirstBytes = 0;
    std::string rangeAtFirstBytes;
    options.bodySink = [&](Engine::HttpRequest& request, std::string_view bytes) {
        // Looks at the request on the first call only. Status and headers must be known by then,
        // because a sink has to tell a continued part (206) from a body that starts over before it
        // stores anything.
        if (received.empty()) {
            statusAtFirstBytes = request.StatusCode();
            rangeAtFirstBytes = request.Header("Content-Range");
        }
        received.append(bytes);
        return true;
    };
    auto request = Fetch(server.Url("/file"), options);
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(seenRange, "bytes=1000-");
    EXPECT_EQ(seenIfRange, "\"v1\"");
    EXPECT_EQ(statusAtFirstBytes, 206);
    EXPECT_EQ(rangeAtFirstBytes, "bytes 1000-2999/3000");
    EXPECT_EQ(received, body.substr(1000));
    EXPECT_TRUE(request->Text().empty()) << "the sink had the body";
    // Counts the bytes of this answer, not the size of the whole file or the offset it started
    // from.
    EXPECT_EQ(request->BytesReceived(), 2000u);

    // A sink that cannot store the bytes fails the request.
    options.rangeFrom = 0;
    options.bodySink = [](Engine::HttpRequest&, std::string_view) { return false; };
    auto refused = Fetch(server.Url("/file"), options);
    ASSERT_TRUE(StepUntilDone(refused));
    EXPECT_FALSE(refused->Succeeded());
    EXPECT_THAT(refused->Error(), HasSubstr("could not be stored"));

    // Nor does one that throws: the request fails with what it said, and nothing crosses libcurl.
    options.bodySink = [](Engine::HttpRequest&, std::string_view) -> bool { throw std::runtime_error("disk on fire"); };
    auto thrown = Fetch(server.Url("/file"), options);
    ASSERT_TRUE(StepUntilDone(thrown));
    EXPECT_FALSE(thrown->Succeeded());
    EXPECT_THAT(thrown->Error(), HasSubstr("could not be stored: disk on fire"));

    // The body of an error answer never reaches the sink.
    bool reached = false;
    // Assigns and does not compare: it notes the call and returns true, so if the sink were
    // reached, the request would not fail on its account.
    options.bodySink = [&](Engine::HttpRequest&, std::string_view) { return reached = true; };
    auto missing = Fetch(server.Url("/missing"), options);
    ASSERT_TRUE(StepUntilDone(missing));
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_FALSE(reached);
}

TEST_F(HttpClientTest, ABodyAskedForAsStoredComesUnpackedFromAServerThatCompressesAnyway) {
    const std::string body(50000, 'v');
    std::string seenEncoding;
    server.Routes().Get("/packed", [&](const httplib::Request& req, httplib::Response& res) {
        seenEncoding = req.get_header_value("Accept-Encoding");
        // Sends gzip although the request asked for "identity", so the client has to go by the
        // header of the answer and not by what it asked for.
        res.set_header("Content-Encoding", "gzip");
        res.set_content(TestSupport::Gzip(body), "video/mp4");
    });
    Engine::HttpRequestOptions options;
    options.asStored = true;
    std::string received;
    // Starts at 0, so that the -1 checked below can only have come from the request, by way of the
    // sink.
    std::int64_t announced = 0;
    options.bodySink = [&](Engine::HttpRequest& request, std::string_view bytes) {
        announced = request.ExpectedBytes();
        received.append(bytes);
        return true;
    };
    auto request = Fetch(server.Url("/packed"), options);
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(seenEncoding, "identity");
    // The sink gets the 50000 unpacked bytes. The length the server announced counts packed ones,
    // so it is reported as unknown (-1) and cannot be mistaken for the size of what arrives.
    EXPECT_EQ(received, body);
    EXPECT_EQ(announced, -1) << "the announced length is the packed one";
    EXPECT_EQ(request->Header("content-encoding"), "gzip");
}

TEST_F(HttpClientTest, ValuesFromAnEarlierAnswerCannotAddHeaderLines) {
    httplib::Headers seen;
    server.Routes().Get("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        seen = req.headers;
        res.set_content("ok", "text/plain");
    });
    Engine::HttpRequestOptions options;
    // Sent as it stands, the line break would end this header and make the rest a header of its
    // own.
    options.ifNoneMatch = "\"v1\"\r\nX-Injected: 1";
    // A lone newline, without the carriage return, has to be caught as well.
    options.ifModifiedSince = std::string("Wed\n, 21 Oct");
    auto request = Fetch(server.Url("/echo"), options);
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_TRUE(request->Succeeded());
    // Both values are left out entirely and not shortened at the line break, so the server sees
    // neither conditional header. The request itself still goes through as a plain GET.
    EXPECT_EQ(seen.count("X-Injected"), 0u);
    EXPECT_EQ(seen.count("If-None-Match"), 0u);
    EXPECT_EQ(seen.count("If-Modified-Since"), 0u);
}

}  // namespace
