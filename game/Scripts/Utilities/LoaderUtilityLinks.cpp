/*
 * Turns share links into addresses that can be downloaded, and the exported CSV text into the list
 * of video links. ParseLinks goes line by line: it takes the first field, trims it, keeps it if it
 * contains the configured host and rewrites its ending. Results stay in line order, which callers
 * take as level order.
 */
#include "game/Scripts/Utilities/LoaderUtility.h"

#include "engine/core/Errors.h"

namespace Scripts::Utilities {
namespace {

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // The set includes the carriage return, so lines ending in CRLF lose it here.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The first field of a CSV row: up to the first comma, or a quoted field with its doubled
// quotes made single. Further columns (notes beside the link) are not part of the link.
std::string FirstField(const std::string& row) {
    // Blanks before an opening quote are skipped. The row "a ""b"", c",note gives a "b", c because
    // the doubled quotes become single and the lone one ends the field.
    const size_t start = row.find_first_not_of(" \t");
    if (start == std::string::npos || row[start] != '"') return row.substr(0, row.find(','));
    std::string field;
    for (size_t i = start + 1; i < row.size(); ++i) {
        if (row[i] != '"') {
            field.push_back(row[i]);
        } else if (i + 1 < row.size() && row[i + 1] == '"') {
            field.push_back('"');
            ++i;
        } else {
            break;
        }
    }
    return field;
}

}  // namespace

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

std::string LoaderUtility::GetDirectDownloadUrl(const std::string& rawUrl) {
    // Replaces the last character, whatever it is: a link ending in dl=0 then ends in dl=1. The
    // empty check keeps size() - 1 from wrapping.
    return rawUrl.substr(0, rawUrl.empty() ? 0 : rawUrl.size() - 1) + "1";
}

std::string LoaderUtility::GetVideoUrl(const std::string& rawUrl) {
    return FileDownloadServiceAddress() + "/uc?export=download&id=" + GetId(rawUrl);
}

std::vector<std::string> LoaderUtility::ParseLinks(const std::string& text) {
    const std::string host = VideoLinkHost();
    std::vector<std::string> links;
    size_t start = 0;
    // With <=, empty text and the end after a final newline each give one empty line; start then
    // passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::string link = Trim(FirstField(line));
        if (link.find(host) != std::string::npos) links.push_back(GetDirectDownloadUrl(link));
        start = end + 1;
    }
    return links;
}

}  // namespace Scripts::Utilities
