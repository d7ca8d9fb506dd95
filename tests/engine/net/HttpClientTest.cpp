#include "engine/net/HttpClient.h"

#include "support/EngineFixture.h"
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
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "text/plain");
        });
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            TestSupport::WaitFor([this] { return release.load(); }, 5);
            res.set_content("late", "text/plain");
        });
        routes.Get("/moved", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/hello")); });
        routes.Get("/loop", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/loop")); });
        routes.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        routes.Get("/to-canary", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://" + canary.Address() + "/x");
        });
        server.Start();
    }
    void TearDown() override {
        release = true;
        EngineFixture::TearDown();
    }

    std::shared_ptr<Engine::HttpRequest> Fetch(const std::string& url, Engine::HttpRequestOptions options = {}) {
        auto request = Engine::HttpClient::Of(*runtime).Get(url, options);
        request->Completed.Add([this](Engine::HttpRequest*) { ++completions; });
        return request;
    }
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
    std::atomic<bool> release{false};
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
    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Engine::HttpClient::Of(*runtime).RunningCount(), 0);
}

TEST_F(HttpClientTest, FailuresCompleteWithAnErrorAndNoBody) {
    struct Case {
        std::string path;
        Engine::HttpRequestOptions options;
        long status;
        std::string error;
    };
    Engine::HttpRequestOptions small;
    small.maxResponseBytes = 1000;
    Engine::HttpRequestOptions fewRedirects;
    fewRedirects.maxRedirects = 3;
    const std::vector<Case> cases = {
        {"/missing", {}, 404, "HTTP 404"},
        {"/big", small, 200, "larger than 1000 bytes"},
        {"/loop", fewRedirects, 302, "redirect"},
        {"/to-file", {}, 302, "file"},
        {"/to-canary", {}, 302, "ftp"},
    };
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
    options.maxResponseBytes = 10000;
    auto big = Fetch(server.Url("/big"), options);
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
    EXPECT_LT(seconds, 0.3 + 0.5);
    release = true;
    Step(5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(request->Succeeded());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const std::string& url : std::vector<std::string>{"file:///etc/passwd", "ftp://" + canary.Address() + "/", "gopher://x", "/hello"}) {
        completions = 0;
        auto request = Fetch(url);
        EXPECT_FALSE(request->IsDone()) << "completes in the frame loop";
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
    first->Completed.Add([&](Engine::HttpRequest*) { second = Fetch(server.Url("/moved")); });
    ASSERT_TRUE(StepUntilDone(first));
    ASSERT_TRUE(second);
    ASSERT_TRUE(StepUntilDone(second));
    EXPECT_EQ(second->Text(), "hello");
}

}  // namespace
