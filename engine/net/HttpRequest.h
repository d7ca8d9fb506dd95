#pragma once
#include "engine/core/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class HttpClient;
class HttpRequest;

// What a GET may do. Every request follows redirects over http and https only.
struct HttpRequestOptions {
    double timeoutSeconds = 30;         // the whole request, name resolution included; 0: none
    double connectTimeoutSeconds = 15;  // up to the connection, also when there is no overall limit
    double stallSeconds = 0;            // fails when no byte arrives for this long; 0: never
    int maxRedirects = 5;
    std::size_t maxResponseBytes = 16u << 20;  // a longer body fails the request

    // Conditional and partial requests. Values that could end a header line are dropped.
    std::string ifNoneMatch;      // an entity tag from an earlier answer: 304 when unchanged
    std::string ifModifiedSince;  // a Last-Modified date from an earlier answer: 304 when unchanged
    std::uint64_t rangeFrom = 0;  // ask for the body from this byte on (206 when granted)
    std::string ifRange;          // with rangeFrom: the tag or date the earlier part came from
    // Asks for the body as stored, without compression (a file whose bytes and length must
    // match); a body the server compresses all the same is unpacked.
    bool asStored = false;

    // When set, body bytes go here as they arrive (on the main thread, inside the frame
    // loop) instead of into Text(); returning false or throwing fails the request. The
    // status and headers of the answer are known by the first call.
    std::function<bool(HttpRequest&, std::string_view)> bodySink;
};

// One HTTP GET. Made by HttpClient::Get; its result is filled in and Completed raised in
// the frame loop, on the main thread, never during the call that started it.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : _url(std::move(url)) {}

    const std::string& Url() const { return _url; }
    bool IsDone() const { return _done; }
    // Done and answered with a 2xx status, or with 304 to a conditional request.
    bool Succeeded() const { return _done && _error.empty(); }
    bool NotModified() const { return Succeeded() && _statusCode == 304; }
    long StatusCode() const { return _statusCode; }  // 0 while no answer came
    // Why the request failed ("HTTP 404", "Timeout was reached", ...); empty on success.
    const std::string& Error() const { return _error; }
    // Failed because the host's name could not be resolved.
    bool HostNotFound() const { return _hostNotFound; }
    // Failed because no byte arrived for the request's stall limit.
    bool Stalled() const { return _stalled; }
    const std::string& Text() const { return _body; }
    std::vector<std::uint8_t> Bytes() const { return {_body.begin(), _body.end()}; }

    // A header of the last answer (after redirects), by case-insensitive name; empty if absent.
    std::string Header(std::string_view name) const;
    // Body bytes received so far (unpacked), and the length the answer announced (-1: not
    // announced, or the length of a compressed body).
    std::uint64_t BytesReceived() const { return _received; }
    std::int64_t ExpectedBytes() const { return _expected; }

    // Ends a running request as failed ("aborted") in the next frame.
    void Abort() { _abortRequested = true; }

    // Raised once, when the request is done.
    Event<HttpRequest*> Completed;

private:
    friend class HttpClient;
    std::string _url;
    bool _done = false;
    bool _abortRequested = false;
    bool _hostNotFound = false;
    bool _stalled = false;
    long _statusCode = 0;
    std::string _error;
    std::string _body;
    std::map<std::string, std::string> _headers;  // lower-case names
    std::uint64_t _received = 0;
    std::int64_t _expected = -1;
};

}  // namespace Engine
