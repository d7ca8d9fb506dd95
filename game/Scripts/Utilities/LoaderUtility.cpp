/*
 * Fetches the level list and single videos over HTTP in routines that suspend until the request is
 * done, so the main thread is not blocked. GetUrls turns the share link into an export address,
 * downloads the text, parses it and checks the links before it reports success. The simple
 * DownloadVideo wraps the one with options, which puts the loader's limits over the caller's
 * settings. Service addresses and the list time-out are read from the config document at each
 * call, with defaults given here.
 */
#include "game/Scripts/Utilities/LoaderUtility.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebUrl.h"
#include "engine/runtime/Runtime.h"
#include "game/Scripts/Config/ConfigDocument.h"

#include <algorithm>
#include <memory>

namespace Scripts::Utilities {
namespace {

// 1,048,576 bytes, set as the response limit of the list request.
constexpr std::size_t MaxListBytes = 1u << 20;

// A routine stopped while its request runs ends the request too.
struct RequestInFlight {
    std::shared_ptr<Engine::HttpRequest> request;
    ~RequestInFlight() {
        // Destroying a suspended routine destroys its locals, which brings us here with the
        // request still running. After a normal end the request is done and nothing is aborted.
        if (request && !request->IsDone()) request->Abort();
    }
};

}  // namespace

std::string LoaderUtility::SpreadsheetServiceAddress() {
    return Config::ConfigDocument::GetString("SpreadsheetServiceAddress", "https://docs.google.com");
}
std::string LoaderUtility::FileDownloadServiceAddress() {
    return Config::ConfigDocument::GetString("FileDownloadServiceAddress", "https://drive.google.com");
}
std::string LoaderUtility::VideoLinkHost() { return Config::ConfigDocument::GetString("VideoLinkHost", "dropbox.com"); }
double LoaderUtility::ListTimeoutSeconds() { return Config::ConfigDocument::GetNumber("ListTimeoutSeconds", 3); }

Engine::Routine LoaderUtility::GetUrls(std::string url, std::function<void(std::vector<std::string>)> success,
                                       std::function<void()> error) {
    // Capturing by reference holds across the wait because a coroutine keeps its parameters in its
    // own frame.
    auto fail = [&error] {
        if (error) error();
    };
    std::string address;
    try {
        // A link from which no id can be taken throws here. The catch turns that into the error
        // callback, and no request is started.
        address = GetTextUrl(url);
    } catch (const Engine::ArgumentError& e) {
        Engine::Log::Error("level list: {}", e.what());
        fail();
        co_return;
    }

    Engine::HttpRequestOptions options;
    options.timeoutSeconds = ListTimeoutSeconds();
    options.maxResponseBytes = MaxListBytes;
    RequestInFlight inFlight{Engine::HttpClient::Of(Engine::Runtime::Current()).Get(address, options)};
    std::shared_ptr<Engine::HttpRequest> request = inFlight.request;
    Engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;

    if (!request->Succeeded()) {
        Engine::Log::Warning("level list request to {} failed: {}", Engine::WebUrl::Printable(address),
                             request->Error());
        fail();
        co_return;
    }
    std::vector<std::string> links = ParseLinks(request->Text());
    if (links.empty()) {
        Engine::Log::Error("level list has no video link");
        fail();
        co_return;
    }
    // The whole list is checked before success runs, so one bad link rejects it: with three links
    // and a wrong scheme at index 1, error runs once and success not at all.
    for (size_t i = 0; i < links.size(); ++i) {
        if (!Engine::WebUrl::IsWeb(links[i])) {
            Engine::Log::Error("level list link {} is not http or https: {}", i, Engine::WebUrl::Printable(links[i]));
            fail();
            co_return;
        }
    }
    Engine::Log::Info("link 0 - " + links[0]);
    if (success) success(std::move(links));
}

Engine::Routine LoaderUtility::DownloadVideo(std::string url, std::function<void(std::vector<std::uint8_t>)> success,
                                             std::function<void()> error) {
    // Refers to this routine's own parameters, which stay alive in its frame while it awaits the
    // inner download.
    auto finished = [&success, &error](const Engine::HttpRequest& request) {
        if (request.Succeeded()) {
            if (success) success(request.Bytes());
        } else if (error) {
            error();
        }
    };
    Engine::Routine download = DownloadVideo(std::move(url), {}, nullptr, finished);
    co_await download;
}

Engine::Routine LoaderUtility::DownloadVideo(std::string url, Engine::HttpRequestOptions extra,
                                             std::function<void(const std::shared_ptr<Engine::HttpRequest>&)> started,
                                             std::function<void(const Engine::HttpRequest&)> finished) {
    Engine::HttpRequestOptions options = std::move(extra);
    options.timeoutSeconds = 0;
    // A caller may hold a download to less (what is left of its own limit), never to more.
    options.stallSeconds =
        options.stallSeconds > 0 ? std::min(options.stallSeconds, VideoStallSeconds) : VideoStallSeconds;
    // Must follow the stall limit, which it uses: with a stall limit of 5 seconds, connecting may
    // take at most 5 as well.
    options.connectTimeoutSeconds = std::min(Engine::HttpRequestOptions{}.connectTimeoutSeconds, options.stallSeconds);
    options.maxRedirects = Engine::HttpRequestOptions{}.maxRedirects;
    // The part skipped by a range request counts towards the total: resuming at 100 MiB leaves 412
    // of the 512 MiB. The inner min keeps the unsigned subtraction from wrapping when the offset
    // lies beyond the maximum; the result is then 0.
    options.maxResponseBytes = static_cast<std::size_t>(MaxVideoBytes - std::min(options.rangeFrom, MaxVideoBytes));
    RequestInFlight inFlight{Engine::HttpClient::Of(Engine::Runtime::Current()).Get(url, options)};
    std::shared_ptr<Engine::HttpRequest> request = inFlight.request;
    if (started) started(request);
    Engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    // Runs for failed requests too, so the callback has to look at Succeeded itself.
    if (finished) finished(*request);
}

}  // namespace Scripts::Utilities
