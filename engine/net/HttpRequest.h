#pragma once
#include "engine/core/Event.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class HttpClient;

// What a GET may do. Every request follows redirects over http and https only.
struct HttpRequestOptions {
    double timeoutSeconds = 30;         // the whole request, name resolution included; 0: none
    double connectTimeoutSeconds = 15;  // up to the connection, also when there is no overall limit
    int maxRedirects = 5;
    std::size_t maxResponseBytes = 16u << 20;  // a longer body fails the request
};

// One HTTP GET. Made by HttpClient::Get; its result is filled in and Completed raised in
// the frame loop, on the main thread, never during the call that started it.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : _url(std::move(url)) {}

    const std::string& Url() const { return _url; }
    bool IsDone() const { return _done; }
    // Done, answered, with a 2xx status.
    bool Succeeded() const { return _done && _error.empty(); }
    long StatusCode() const { return _statusCode; }  // 0 while no answer came
    // Why the request failed ("HTTP 404", "Timeout was reached", ...); empty on success.
    const std::string& Error() const { return _error; }
    const std::string& Text() const { return _body; }
    std::vector<std::uint8_t> Bytes() const { return {_body.begin(), _body.end()}; }

    // Ends a running request as failed ("aborted") in the next frame.
    void Abort() { _abortRequested = true; }

    // Raised once, when the request is done.
    Event<HttpRequest*> Completed;

private:
    friend class HttpClient;
    std::string _url;
    bool _done = false;
    bool _abortRequested = false;
    long _statusCode = 0;
    std::string _error;
    std::string _body;
};

}  // namespace Engine
