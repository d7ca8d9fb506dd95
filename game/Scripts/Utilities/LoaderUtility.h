#pragma once
#include "engine/routines/Routine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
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

    static std::string SpreadsheetServiceAddress();  // "SpreadsheetServiceAddress"
    static std::string FileDownloadServiceAddress(); // "FileDownloadServiceAddress"
    static std::string VideoLinkHost();              // "VideoLinkHost": marks a line of the list as a link
    static double ListTimeoutSeconds();              // "ListTimeoutSeconds", 3 unless set

    // Downloads the list of the spreadsheet `url` (its share link) and calls back on the
    // main thread: `success` with the video links in level order, or `error` when the
    // request fails or times out, when the list has no link, or when a link is not
    // http or https (no link of such a list is ever used).
    static Engine::Routine GetUrls(std::string url, std::function<void(std::vector<std::string>)> success,
                                   std::function<void()> error);

    // An HTTP GET of `url` without an overall time-out: `success` with the bytes, else `error`.
    static Engine::Routine DownloadVideo(std::string url, std::function<void(std::vector<std::uint8_t>)> success,
                                         std::function<void()> error);

    // Writes the bytes to <data folder>/BalanceResourcesPath/<fileName>.mp4, replacing the
    // file whole. A file name with a path separator or "..", or an empty one, is an
    // argument error and nothing is written.
    static void CreateVideoInResources(const std::vector<std::uint8_t>& videoBytes, const std::string& fileName);
    // Deletes every file directly inside that folder (sub-folders stay).
    static void DeleteAllFilesInBalanceDirectory();

    // The application's data folder: $XDG_DATA_HOME/video-levels, else
    // ~/.local/share/video-levels, unless set.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder) { _dataFolder = std::move(folder); }
    static void ResetForTests() { _dataFolder.clear(); }

private:
    friend struct LoaderUtilityTestAccess;
    static std::string GetTextUrl(const std::string& rawUrl);
    static std::string GetId(const std::string& rawUrl);
    static std::string GetDirectDownloadUrl(const std::string& rawUrl);
    static std::string GetVideoUrl(const std::string& rawUrl);
    static std::vector<std::string> ParseLinks(const std::string& text);

    inline static std::filesystem::path _dataFolder;
};

}  // namespace Scripts::Utilities
