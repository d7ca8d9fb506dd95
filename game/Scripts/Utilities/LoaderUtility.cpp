/*
 * Turns a spreadsheet share link into clip links, fetches clips over HTTP, and keeps .mp4 files in
 * one folder that it can also empty. GetUrls rewrites the share link to its CSV export, downloads
 * that and passes the body through ParseLinks. The network work runs as routines that wait on a
 * request and report through callbacks; storing a clip is a separate call, and both
 * CreateVideoInResources overloads get their path from TargetFile. The two folder overrides are
 * static and read afresh on each call, so a change applies from the next call on.
 */
#include "game/Scripts/Utilities/LoaderUtility.h"

#include "engine/platform/UserDataFolder.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebUrl.h"
#include "engine/runtime/Runtime.h"
#include "game/Scripts/Config/ConfigDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <system_error>

namespace Scripts::Utilities {
namespace {

// 1 MiB, for the list response alone; clips are capped by MaxVideoBytes.
constexpr std::size_t MaxListBytes = 1u << 20;

// A routine stopped while its request runs ends the request too.
struct RequestInFlight {
    std::shared_ptr<Engine::HttpRequest> request;
    ~RequestInFlight() {
        // A request that ended by itself is left alone, so on the normal path this does nothing.
        if (request && !request->IsDone()) request->Abort();
    }
};

// Cuts white space, carriage returns included, from both ends; a blank text gives an empty string.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Flushes a file or a folder through a descriptor of its own, or throws a system_error that names
// the path.
void SyncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    const int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (rc != 0) throw std::system_error(error, std::generic_category(), "cannot flush " + path.string());
}

}  // namespace

std::string LoaderUtility::SpreadsheetServiceAddress() {
    return Config::ConfigDocument::GetString("SpreadsheetServiceAddress", "https://docs.google.com");
}
std::string LoaderUtility::FileDownloadServiceAddress() {
    return Config::ConfigDocument::GetString("FileDownloadServiceAddress", "https://drive.google.com");
}
std::string LoaderUtility::VideoLinkHost() { return Config::ConfigDocument::GetString("VideoLinkHost", "dropbox.com"); }
double LoaderUtility::ListTimeoutSeconds() { return Config::ConfigDocument::GetNumber("ListTimeoutSeconds", 3); }

// Takes the piece before the last slash: "/d/abc/edit" splits into "", "d", "abc" and "edit" and
// gives "abc". The id must have a slash after it, since "/d/abc" would give "d".
std::string LoaderUtility::GetId(const std::string& rawUrl) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t slash; (slash = rawUrl.find('/', start)) != std::string::npos; start = slash + 1)
        pieces.push_back(rawUrl.substr(start, slash - start));
    pieces.push_back(rawUrl.substr(start));
    if (pieces.size() < 2) throw Engine::ArgumentError("not a share link: " + rawUrl, "rawUrl");
    return pieces[pieces.size() - 2];
}

std::string LoaderUtility::GetTextUrl(const std::string& rawUrl) {
    return SpreadsheetServiceAddress() + "/spreadsheets/d/" + GetId(rawUrl) + "/export?format=csv";
}

// Swaps the last character for a 1, so a link ending in "dl=0" ends in "dl=1". The flag must be
// the very end of the link.
std::string LoaderUtility::GetDirectDownloadUrl(const std::string& rawUrl) {
    return rawUrl.substr(0, rawUrl.empty() ? 0 : rawUrl.size() - 1) + "1";
}

std::string LoaderUtility::GetVideoUrl(const std::string& rawUrl) {
    return FileDownloadServiceAddress() + "/uc?export=download&id=" + GetId(rawUrl);
}

std::vector<std::string> LoaderUtility::ParseLinks(const std::string& text) {
    const std::string host = VideoLinkHost();
    std::vector<std::string> links;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; start then becomes text.size() + 1 and the loop ends.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Trimmed first because the conversion replaces the last character: with "dl=0" and a
        // carriage return it would hit the return and leave the 0.
        if (line.find(host) != std::string::npos) links.push_back(GetDirectDownloadUrl(Trim(line)));
        start = end + 1;
    }
    return links;
}

// The parameters are values because the routine's frame must keep them across the wait. A stop
// during the wait destroys that frame, and with it the request guard, and neither callback runs.
Engine::Routine LoaderUtility::GetUrls(std::string url, std::function<void(std::vector<std::string>)> success,
                                       std::function<void()> error) {
    auto fail = [&error] {
        if (error) error();
    };
    std::string address;
    try {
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
        Engine::Log::Warning("level list request failed: {}", request->Error());
        fail();
        co_return;
    }
    std::vector<std::string> links = ParseLinks(request->Text());
    if (links.empty()) {
        Engine::Log::Error("level list has no video link");
        fail();
        co_return;
    }
    // All links are checked before success runs: one bad link refuses the whole list, as dropping
    // it would shift the levels after it.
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
    // Adapts the two callbacks to the single one of the general overload. Holding them by
    // reference works because this frame, parameters included, stays alive while it awaits the
    // download.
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
    // The caller's options come first and the limits are written over them; in the other order
    // extra could lift the limits.
    Engine::HttpRequestOptions options = std::move(extra);
    options.timeoutSeconds = 0;
    // A fresh options object supplies the default, undoing any value from extra.
    options.connectTimeoutSeconds = Engine::HttpRequestOptions{}.connectTimeoutSeconds;
    options.stallSeconds = VideoStallSeconds;
    options.maxRedirects = Engine::HttpRequestOptions{}.maxRedirects;
    // The cap covers the whole file, so bytes before the range count: resuming at 100 MiB leaves
    // 512 - 100 = 412 MiB. The min keeps the unsigned subtraction from wrapping when rangeFrom is
    // beyond the cap.
    options.maxResponseBytes = static_cast<std::size_t>(MaxVideoBytes - std::min(options.rangeFrom, MaxVideoBytes));
    RequestInFlight inFlight{Engine::HttpClient::Of(Engine::Runtime::Current()).Get(url, options)};
    std::shared_ptr<Engine::HttpRequest> request = inFlight.request;
    if (started) started(request);
    Engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    // Runs for a failed request too, so the callee has to ask it whether it succeeded.
    if (finished) finished(*request);
}

std::filesystem::path LoaderUtility::TargetFile(const std::string& fileName) {
    // The explicit length 3 gets the NUL into the set, where a plain literal would end. Single
    // dots pass, as in "level.1", but "a..b" is refused.
    if (fileName.empty() || fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        fileName.find("..") != std::string::npos)
        throw Engine::ArgumentError("unsafe video file name: " + fileName, "fileName");
    const std::filesystem::path folder = BalanceFolder();
    const std::filesystem::path target = folder / (fileName + ".mp4");
    if (target.parent_path() != folder) throw Engine::ArgumentError("unsafe video file name: " + fileName, "fileName");
    return target;
}

void LoaderUtility::CreateVideoInResources(const std::vector<std::uint8_t>& videoBytes, const std::string& fileName) {
    const std::filesystem::path target = TargetFile(fileName);
    const std::filesystem::path folder = target.parent_path();
    std::filesystem::create_directories(folder);

    // Whole or not at all: written beside the target, then renamed over it.
    const std::filesystem::path temporary = folder / ("." + fileName + ".mp4." + std::to_string(::getpid()) + ".tmp");
    {
        // The process id in the name keeps two processes storing the same clip out of each other's
        // temporary file. The enclosing block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(videoBytes.data()), static_cast<std::streamsize>(videoBytes.size()));
        out.flush();
        if (!out) {
            // With an error code, a failed removal cannot throw in place of the write error.
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            throw Engine::InvalidOperationError("cannot write " + target.string());
        }
    }
    std::filesystem::rename(temporary, target);
}

void LoaderUtility::CreateVideoInResources(const std::filesystem::path& videoFile, const std::string& fileName) {
    const std::filesystem::path target = TargetFile(fileName);
    std::filesystem::create_directories(target.parent_path());
    // On disk before it has the name, and the name on disk before this returns.
    SyncPath(videoFile, O_RDONLY);
    // A rename does not copy, so it throws when the two paths are on different file systems.
    std::filesystem::rename(videoFile, target);
    // If this flush throws, the clip already has its new name.
    SyncPath(target.parent_path(), O_RDONLY | O_DIRECTORY);
}

void LoaderUtility::DeleteAllFilesInBalanceDirectory() {
    std::error_code ec;
    const std::filesystem::path folder = BalanceFolder();
    // Also false for a missing folder, which is therefore no error.
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // is_directory follows links, so the second test is what lets a link to a folder be
        // removed like a file.
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) continue;
        std::filesystem::remove(entry.path());  // a link goes, not what it points to
    }
}

// A folder that was set wins; otherwise the path follows DataFolder, even one that was set there.
std::filesystem::path LoaderUtility::BalanceFolder() {
    return _balanceFolder.empty() ? DataFolder() / BalanceResourcesPath : _balanceFolder;
}

std::filesystem::path LoaderUtility::DataFolder() {
    return _dataFolder.empty() ? Engine::UserDataFolder() : _dataFolder;
}

}  // namespace Scripts::Utilities
