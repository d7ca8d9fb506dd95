#pragma once
#include "engine/loop/FrameLoop.h"
#include "engine/net/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Runtime;

// HTTP GET over libcurl, driven from a frame-loop hook: each frame moves every transfer
// on without blocking (names are resolved in the background) and completes the finished
// ones. Only http and https addresses are fetched, TLS certificates and host names are
// verified, and the body is capped while it arrives.
class HttpClient {
public:
    explicit HttpClient(FrameLoop& loop);
    ~HttpClient();  // running requests end without completing
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of a runtime, attached on first use.
    static HttpClient& Of(Runtime& runtime);

    // Starts a GET. The client keeps the request until it is done.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpRequestOptions& options = {});

    int RunningCount() const { return static_cast<int>(_running.size() + _refused.size()); }

    // One step of every transfer; the frame hook.
    void Pump();
    // Blocks until a running transfer has something to do or `seconds` have passed (a
    // plain wait when nothing runs): a loop that only moves transfers on calls this
    // between frames instead of spinning.
    void WaitForActivity(double seconds);
    // Ends a WaitForActivity under way at once (or the next one); callable from any thread.
    void Wake();

private:
    struct Transfer;
    static void ReadAnswer(Transfer& transfer);  // status, headers and length of the last answer
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);
    void Finish(Transfer& transfer, int curlCode);

    FrameLoop& _loop;
    FrameLoop::HookId _hook;
    void* _multi;  // CURLM
    std::vector<std::unique_ptr<Transfer>> _running;
    std::vector<std::shared_ptr<HttpRequest>> _refused;  // failed before starting; completed next frame
    std::uint64_t _bodyBytes = 0;                        // received by every transfer so far
};

}  // namespace Engine
