#include "engine/net/HttpClient.h"

#include "engine/net/Reachability.h"

#include "engine/core/Errors.h"
#include "engine/net/WebUrl.h"
#include "engine/runtime/Runtime.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace Engine {

struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpClient* client = nullptr;
    CURL* easy = nullptr;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    bool conditional = false;  // a 304 answer is a success
    bool sinkRefused = false;
    std::string sinkError;  // what the sink threw, if it did
    double stallSeconds = 0;
    bool answered = false;  // the status of the last answer has been read
    std::function<bool(HttpRequest&, std::string_view)> sink;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    ~Transfer() { curl_slist_free_all(headers); }

    // Runs `step` inside a libcurl callback: what it throws refuses the body instead.
    template <typename Step>
    void Guarded(Step step) noexcept {
        try {
            step();
        } catch (const std::exception& e) {
            sinkRefused = true;
            sinkError = e.what();
        } catch (...) {
            sinkRefused = true;
            sinkError = "unknown error";
        }
    }
};

namespace {
void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
long Milliseconds(double seconds) { return static_cast<long>(seconds * 1000); }
constexpr int MaxReadsPerPump = 16;

// A value from an earlier answer may only become a header if it cannot end the line.
bool IsSafeHeaderValue(const std::string& value) {
    if (value.empty() || value.size() > 512) return false;
    // Unsigned, so that bytes above 127 do not turn negative and count as control codes.
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// A value that fails the check is left out without an error. Curl copies the line, so the
// temporary string may go.
void AddHeader(curl_slist*& list, const char* name, const std::string& value) {
    if (IsSafeHeaderValue(value)) list = curl_slist_append(list, (std::string(name) + ": " + value).c_str());
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The headers of the last answer after redirects, by lower-case name; a name sent twice
// keeps its last value.
std::map<std::string, std::string> LastAnswerHeaders(CURL* easy) {
    std::map<std::string, std::string> headers;
    for (curl_header* header = nullptr; (header = curl_easy_nextheader(easy, CURLH_HEADER, -1, header));)
        headers[Lower(header->name)] = header->value;
    return headers;
}
}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    // OnHeader stores names in lower case, so the lookup must fold its argument too. A missing
    // header and an empty one look the same to the caller.
    auto it = _headers.find(Lower(name));
    return it == _headers.end() ? std::string() : it->second;
}

HttpClient::HttpClient(FrameLoop& loop) : _loop(loop) {
    InitCurl();
    _multi = curl_multi_init();
    if (!_multi) throw InvalidOperationError("cannot start the HTTP client");
    // Before the update phase, so that what finished is seen by this frame's game code.
    _hook = _loop.AddHook(FramePhase::Input, [this] { Pump(); });
}

// The handles leave the multi handle before they are freed, as curl requires. Requests still
// running are neither marked done nor reported through Completed.
HttpClient::~HttpClient() {
    _loop.RemoveHook(_hook);
    for (auto& transfer : _running) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient& HttpClient::Of(Runtime& runtime) {
    if (HttpClient* client = runtime.Find<HttpClient>()) return *client;
    return runtime.Attach(std::make_unique<HttpClient>(runtime.Loop()));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    auto request = std::make_shared<HttpRequest>(url);
    WebUrl::Checked checked = WebUrl::Check(url);
    if (!checked.url) {
        request->_error = "refused " + url + ": " + checked.reason;
        _refused.push_back(request);
        return request;
    }
    if (Reachability::Forced() == false) {  // --offline: as a device without any network
        request->_error = "cannot reach " + WebUrl::Printable(url) + ": no network";
        _refused.push_back(request);
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->client = this;
    transfer->maxBytes = options.maxResponseBytes;
    transfer->sink = options.bodySink;
    transfer->stallSeconds = options.stallSeconds;
    transfer->conditional = !options.ifNoneMatch.empty() || !options.ifModifiedSince.empty();
    AddHeader(transfer->headers, "If-None-Match", options.ifNoneMatch);
    AddHeader(transfer->headers, "If-Modified-Since", options.ifModifiedSince);
    if (options.rangeFrom > 0) AddHeader(transfer->headers, "If-Range", options.ifRange);
    CURL* easy = curl_easy_init();
    if (!easy) throw InvalidOperationError("cannot start an HTTP request");
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, checked.url->c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    if (options.stallSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(options.stallSeconds)));
    }
    // A plain Range header: a server that answers with the whole body is not an error.
    const std::string range = std::to_string(options.rangeFrom) + "-";
    if (options.rangeFrom > 0) curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // Decoding stays on either way, so the cap and the sink see unpacked bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, options.asStored ? "identity" : "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "video-levels");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        throw InvalidOperationError("cannot start an HTTP request");
    }
    _running.push_back(std::move(transfer));
    return request;
}

void HttpClient::ReadAnswer(Transfer& transfer) {
    HttpRequest& request = *transfer.request;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request._statusCode);
    request._headers = LastAnswerHeaders(transfer.easy);
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The announced length of a compressed body is not the length of what is handed on.
    const std::string encoding = Lower(request.Header("content-encoding"));
    request._expected = encoding.empty() || encoding == "identity" ? length : -1;
}

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* opaque) {
    auto* transfer = static_cast<Transfer*>(opaque);
    const std::size_t bytes = size * count;
    HttpRequest& request = *transfer->request;
    if (!transfer->answered) {  // the body of a followed redirect never comes here
        transfer->answered = true;
        transfer->Guarded([&] { HttpClient::ReadAnswer(*transfer); });
        if (transfer->sinkRefused) return 0;
    }
    if (request._received + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    request._received += bytes;
    transfer->client->_bodyBytes += bytes;
    // The body of an error answer is never handed on.
    if (request._statusCode < 200 || request._statusCode >= 300) return bytes;
    // Nothing may be thrown through libcurl: a throw ends the request instead.
    transfer->Guarded([&] {
        if (transfer->sink) {
            if (!transfer->sink(request, std::string_view(data, bytes))) transfer->sinkRefused = true;
        } else {
            request._body.append(data, bytes);
        }
    });
    return transfer->sinkRefused ? 0 : bytes;
}

void HttpClient::Finish(Transfer& transfer, int curlCode) {
    HttpRequest& request = *transfer.request;
    if (!transfer.answered) ReadAnswer(transfer);
    const long status = request._statusCode;
    if (transfer.tooLarge) {
        request._error = fmt::format("response larger than {} bytes", transfer.maxBytes);
    } else if (request._abortRequested) {
        request._error = "aborted";
    } else if (transfer.sinkRefused) {
        request._error = "the body could not be stored" + (transfer.sinkError.empty() ? "" : ": " + transfer.sinkError);
    } else if (curlCode == CURLE_OPERATION_TIMEDOUT && transfer.stallSeconds > 0 &&
               std::strstr(transfer.errorText, "too slow")) {
        request._stalled = true;
        request._error = fmt::format("no byte arrived for {:g} s", transfer.stallSeconds);
    } else if (curlCode != CURLE_OK) {
        request._hostNotFound = curlCode == CURLE_COULDNT_RESOLVE_HOST;
        request._error =
            transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if ((status < 200 || status >= 300) && !(status == 304 && transfer.conditional)) {
        request._error = fmt::format("HTTP {}", status);
    }
    if (!request._error.empty()) request._body.clear();
    request._done = true;
}

// Only waits; the transfers move on at the next Pump.
void HttpClient::WaitForActivity(double seconds) {
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, static_cast<int>(Milliseconds(seconds)), nullptr);
}

void HttpClient::Wake() { curl_multi_wakeup(static_cast<CURLM*>(_multi)); }

void HttpClient::Pump() {
    std::vector<std::shared_ptr<HttpRequest>> completed = std::move(_refused);
    _refused.clear();
    for (auto& request : completed) request->_done = true;

    auto* multi = static_cast<CURLM*>(_multi);
    auto finish = [&](std::vector<std::unique_ptr<Transfer>>::iterator it, int code) {
        Finish(**it, code);
        completed.push_back((*it)->request);
        curl_multi_remove_handle(multi, (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        return _running.erase(it);
    };
    for (auto it = _running.begin(); it != _running.end();)
        it = (*it)->request->_abortRequested ? finish(it, CURLE_ABORTED_BY_CALLBACK) : std::next(it);

    if (!_running.empty()) {
        // libcurl reads one buffer a transfer a call: more calls while bytes keep coming,
        // so that a frame moves a fast transfer on by more than one buffer.
        int active = 0;
        for (int call = 0; call < MaxReadsPerPump; ++call) {
            const std::uint64_t before = _bodyBytes;
            curl_multi_perform(multi, &active);
            if (_bodyBytes == before) break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(_running.begin(), _running.end(),
                                   [&](const auto& t) { return t->easy == message->easy_handle; });
            if (it != _running.end()) finish(it, message->data.result);
        }
    }
    // After the bookkeeping: a handler may start new requests.
    for (auto& request : completed) request->Completed.Invoke(request.get());
}

}  // namespace Engine
