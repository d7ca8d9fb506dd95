#pragma once
#include "engine/net/HttpRequest.h"
#include "engine/routines/Routine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Scripts::Utilities {

// Loads the online level list and converts its share links; fills and empties the
// folder of downloaded level clips. The outside addresses are settings of the packed
// "config" document.
class LoaderUtility {
public:
    LoaderUtility() = delete;

    // Below the application's data folder.
    static constexpr const char* BalanceResourcesPath = "Infrastructure/Resources/Balance";

    static std::string SpreadsheetServiceAddress();   // "SpreadsheetServiceAddress"
    static std::string FileDownloadServiceAddress();  // "FileDownloadServiceAddress"
    static std::string VideoLinkHost();               // "VideoLinkHost": marks a line of the list as a link
    static double ListTimeoutSeconds();               // "ListTimeoutSeconds", 3 unless set

    // Downloads the list of the spreadsheet `url` (its share link) and calls back on the
    // main thread: `success` with the video links in level order, or `error` when the
    // request fails or times out, when the list has no link, or when a link is not
    // http or https (no link of such a list is ever used).
    static Engine::Routine GetUrls(std::string url, std::function<void(std::vector<std::string>)> success,
                                   std::function<void()> error);

    // An HTTP GET of `url` without an overall time-out: `success` with the bytes, else `error`.
    static Engine::Routine DownloadVideo(std::string url, std::function<void(std::vector<std::uint8_t>)> success,
                                         std::function<void()> error);
    // The same GET with what `extra` adds (conditional and range headers, a body sink);
    // the loader's own limits hold whatever `extra` says: http and https only, at most
    // MaxVideoBytes in all, no overall time-out but a stall limit (a shorter one in
    // `extra` holds, and bounds the connection too). `started` gets the
    // running request (progress, abort), `finished` the done one.
    static Engine::Routine DownloadVideo(std::string url, Engine::HttpRequestOptions extra,
                                         std::function<void(const std::shared_ptr<Engine::HttpRequest>&)> started,
                                         std::function<void(const Engine::HttpRequest&)> finished);

    static constexpr std::uint64_t MaxVideoBytes = 512ull << 20;
    static constexpr double VideoStallSeconds = 30;  // a download without a byte for this long fails

    // Writes the bytes to BalanceFolder()/<fileName>.mp4, replacing the file whole. A file
    // name with a path separator or "..", or an empty one, is an argument error and nothing
    // is written.
    static void CreateVideoInResources(const std::vector<std::uint8_t>& videoBytes, const std::string& fileName);
    // Moves a finished file on the same file system into place as BalanceFolder()/<fileName>.mp4,
    // durably and replacing the old one at once; the name is checked as above.
    static void CreateVideoInResources(const std::filesystem::path& videoFile, const std::string& fileName);
    // The same for several finished files, in the order given, with one folder flush for
    // all; the names are checked first, and nothing is moved when one is unsafe.
    // `flushed`: the caller has flushed the files' bytes to disk already.
    static void CreateVideosInResources(const std::vector<std::pair<std::filesystem::path, std::string>>& videoFiles,
                                        bool flushed = false);
    // Deletes every file directly inside that folder (sub-folders stay).
    static void DeleteAllFilesInBalanceDirectory();

    // The folder those helpers fill: <data folder>/BalanceResourcesPath, unless set (the
    // "Balance" folder of a packed resource folder, for a release).
    static std::filesystem::path BalanceFolder();
    static void SetBalanceFolder(std::filesystem::path folder) { _balanceFolder = std::move(folder); }

    // The application's data folder: $XDG_DATA_HOME/video-levels, else
    // ~/.local/share/video-levels, unless set.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder) { _dataFolder = std::move(folder); }
    static void ResetForTests() {
        _dataFolder.clear();
        _balanceFolder.clear();
    }

private:
    friend struct LoaderUtilityTestAccess;
    static std::string GetTextUrl(const std::string& rawUrl);
    static std::string GetId(const std::string& rawUrl);
    static std::string GetDirectDownloadUrl(const std::string& rawUrl);
    static std::string GetVideoUrl(const std::string& rawUrl);
    static std::vector<std::string> ParseLinks(const std::string& text);

    static std::filesystem::path TargetFile(const std::string& fileName);

    inline static std::filesystem::path _dataFolder;
    inline static std::filesystem::path _balanceFolder;
};

}  // namespace Scripts::Utilities
