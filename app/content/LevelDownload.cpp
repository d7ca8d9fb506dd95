#include "app/content/LevelDownload.h"

#include "app/content/ClipChecks.h"
#include "app/content/StoredText.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Digest.h"
#include "engine/net/WebUrl.h"
#include "engine/routines/Routine.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <system_error>

namespace App::Content {
namespace {

using Clock = std::chrono::steady_clock;

// A transfer that breaks after bringing bytes goes on from there this many times.
constexpr int MaxResumes = 20;
// A transfer that breaks before bringing anything is tried this many times in all.
constexpr int MaxIdleAttempts = 3;
// A body running this long gets its resume note, so that even a killed pull loses at most
// this much of it; a clip that arrives sooner costs no note (one is written at a break or a
// stop instead).
constexpr std::chrono::seconds NoteAfter{1};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The first byte and the whole length of "bytes FIRST-LAST/LENGTH"; LENGTH may be "*" (-1).
bool ParseContentRange(const std::string& value, std::uint64_t& first, std::int64_t& length) {
    constexpr std::string_view unit = "bytes ";
    if (!value.starts_with(unit)) return false;
    const char* begin = value.data() + unit.size();
    const char* end = value.data() + value.size();
    auto parsed = std::from_chars(begin, end, first);
    if (parsed.ec != std::errc()) return false;
    const size_t slash = value.find('/');
    if (slash == std::string::npos) return false;
    if (value.compare(slash + 1, std::string::npos, "*") == 0) {
        length = -1;
        return true;
    }
    return std::from_chars(value.data() + slash + 1, end, length).ec == std::errc();
}

// Whether an answer may be asked for again: no answer at all, one whose body broke off, or
// a server-side trouble.
bool IsTransient(long status) {
    return status == 0 || (status >= 200 && status < 300) || status == 408 || status == 429 || status >= 500;
}

bool IsEncoded(const Engine::HttpRequest& request) {
    const std::string encoding = Lower(request.Header("content-encoding"));
    return !encoding.empty() && encoding != "identity";
}

// Removes `file` when it is there. A look first: removing a name that is not there still
// takes its folder's lock, which the other clips' files in the staging folder wait on.
void RemoveIfThere(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) std::filesystem::remove(file, ec);
}

// Writes a note in place, whole or (cut by a crash) unreadable: no temporary file and
// rename of an atomic write, which the other clips' files in the staging folder would wait on.
void WriteNote(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
}

// The file's bytes on disk; false when they could not be written there.
bool SyncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fdatasync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

}  // namespace

LevelDownload::LevelDownload(int level, std::string link, std::optional<ManifestEntry> known,
                             std::filesystem::path stagingFolder, PullShared& shared)
    : _level(level),
      _link(std::move(link)),
      _known(std::move(known)),
      _partFile(stagingFolder / fmt::format("Level_{}.part", level)),
      _noteFile(stagingFolder / fmt::format("Level_{}.part.json", level)),
      _waitingFile(stagingFolder / fmt::format("Level_{}.mp4", level)),
      _waitingNote(stagingFolder / fmt::format("Level_{}.json", level)),
      _shared(shared) {
    ReadWaiting();
    // A part left by a broken pull goes on only if it came from the same link and can be
    // told apart from a changed file (If-Range needs a validator).
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(_partFile, ec);
    if (ec) return;
    try {
        const nlohmann::json note = nlohmann::json::parse(Engine::AtomicFile::Read(_noteFile));
        _entry.etag = GetText(note, "etag");
        _entry.lastModified = GetText(note, "lastModified");
        const auto total = note.find("total");
        if (total != note.end() && total->is_number_unsigned())
            _total = static_cast<std::int64_t>(total->get<std::uint64_t>());
        if (GetText(note, "link") == _link && (!_entry.etag.empty() || !_entry.lastModified.empty()) &&
            (_total < 0 || size <= static_cast<std::uint64_t>(_total))) {
            _partBytes = size;
            _noteSaved = true;
            return;
        }
    } catch (const std::exception&) {}
    _total = -1;
    _entry = {};
    DropPart();
}

LevelDownload::~LevelDownload() {
    Stop();
    Settle();
    ClosePart();
}

void LevelDownload::Settle() {
    if (_check.valid()) _check.wait();
}

void LevelDownload::ReadWaiting() {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(_waitingFile, ec);
    if (!ec) {
        try {
            ManifestEntry entry = PullManifest::FromJson(nlohmann::json::parse(Engine::AtomicFile::Read(_waitingNote)));
            if (entry.link == _link && entry.size == size) {
                _waiting = std::move(entry);
                return;
            }
        } catch (const std::exception&) {}
    }
    ForgetWaiting();
}

void LevelDownload::ForgetWaiting() {
    RemoveIfThere(_waitingFile);
    RemoveIfThere(_waitingNote);
}

bool LevelDownload::Waiting() const {
    std::error_code ec;
    return std::filesystem::exists(_waitingFile, ec) && std::filesystem::exists(_waitingNote, ec);
}

void LevelDownload::Stop() {
    _abort = true;
    if (_request) _request->Abort();
    if (_transferring) SaveResumeNote();  // the next pull goes on where this one stopped
}

double LevelDownload::StallLeft() const {
    return _shared.stallSeconds - std::chrono::duration<double>(Clock::now() - _lastByte).count();
}

Engine::HttpRequestOptions LevelDownload::NextRequest() {
    Engine::HttpRequestOptions options;
    options.asStored = true;
    options.stallSeconds = std::max(1.0, StallLeft());
    options.bodySink = [this](Engine::HttpRequest& request, std::string_view bytes) { return Receive(request, bytes); };
    if (_partBytes > 0) {
        options.rangeFrom = _partBytes;
        // A weak tag cannot vouch for bytes; the date can.
        options.ifRange = !_entry.etag.empty() && !_entry.etag.starts_with("W/") ? _entry.etag : _entry.lastModified;
    } else if (const std::optional<ManifestEntry>& asked = _waiting ? _waiting : _known) {
        options.ifNoneMatch = asked->etag;
        options.ifModifiedSince = asked->lastModified;
    }
    return options;
}

bool LevelDownload::Receive(Engine::HttpRequest& request, std::string_view bytes) {
    if (!_bodyStarted) {
        _bodyStarted = true;
        if (!BeginBody(request)) return false;
    }
    // Written as it arrives, so that what a stopped pull leaves on disk is all it received.
    if (std::fwrite(bytes.data(), 1, bytes.size(), _part) != bytes.size()) {
        _refusal = fmt::format("cannot write {}: {}", _partFile.string(), std::strerror(errno));
        return false;
    }
    _partBytes += bytes.size();
    _transferred += bytes.size();
    _lastByte = Clock::now();
    return true;
}

bool LevelDownload::BeginBody(Engine::HttpRequest& request) {
    const std::string type = Lower(request.Header("content-type"));
    if (type.starts_with("text/html") || type.starts_with("application/xhtml")) {
        _refusal = "the link serves a web page (" + type + "), not a video: is it a direct-download link?";
        return false;
    }
    bool append = false;
    if (request.StatusCode() == 206) {
        std::uint64_t first = 0;
        std::int64_t length = -1;
        if (!ParseContentRange(request.Header("content-range"), first, length) || first != _rangeFrom) {
            _refusal = "the server sent another part of the file than was asked for";
            return false;
        }
        if (length >= 0 && _total >= 0 && length != _total) {
            _refusal = "the file changed on the server while it was downloaded";
            return false;
        }
        if (length >= 0) _total = length;
        append = first > 0;
    } else {
        // The whole body, also when a range was asked for and the server chose to send all.
        _startedOver = _startedOver || _rangeFrom > 0;
        _total = request.ExpectedBytes();
        ReadValidators(request);
        if (_waiting) ForgetWaiting();  // the server has something else now
    }
    if (!OpenPart(append)) return false;
    // A compressed body cannot be resumed by its bytes: it has no resume note.
    _resumable = !IsEncoded(request);
    _bodyBegan = Clock::now();
    return true;
}

bool LevelDownload::OpenPart(bool append) {
    std::error_code ec;
    std::filesystem::create_directories(_partFile.parent_path(), ec);
    _part = std::fopen(_partFile.c_str(), append ? "ab" : "wb");
    if (!_part) {
        _refusal = fmt::format("cannot write {}: {}", _partFile.string(), std::strerror(errno));
        return false;
    }
    std::setvbuf(_part, nullptr, _IONBF, 0);  // one write a piece, straight to the file
    if (!append) {
        _partBytes = 0;
        // The part starts afresh: a note of the earlier one would speak for other bytes.
        if (_noteSaved) RemoveIfThere(_noteFile);
        _noteSaved = false;
    }
    return true;
}

void LevelDownload::ClosePart() {
    if (_part) std::fclose(_part);
    _part = nullptr;
}

void LevelDownload::ReadValidators(const Engine::HttpRequest& request) {
    _entry.etag = request.Header("etag");
    _entry.lastModified = request.Header("last-modified");
}

void LevelDownload::SaveResumeNote() {
    if (_noteSaved || !_resumable || _partBytes == 0) return;
    nlohmann::json note = {{"total", _total}};
    PutText(note, "link", _link);
    PutText(note, "etag", _entry.etag);
    PutText(note, "lastModified", _entry.lastModified);
    _noteSaved = true;  // tried once a part: a note that cannot be written only costs the resume
    // Whole or absent, but not flushed to disk: a note lost in a crash only means that a
    // later pull starts this level afresh, and a flush would hold up every transfer.
    try {
        Engine::AtomicFile::Write(_noteFile, note.dump(), 0644, Engine::AtomicFile::Durability::Unsynced);
    } catch (const std::system_error&) {}
}

void LevelDownload::KeepResumable() {
    if (_transferring && _bodyStarted && Clock::now() - _bodyBegan >= NoteAfter) SaveResumeNote();
}

void LevelDownload::DropPart() {
    ClosePart();
    RemoveIfThere(_partFile);
    RemoveIfThere(_noteFile);
    _partBytes = 0;
    _noteSaved = false;
}

void LevelDownload::Fail(std::string why) {
    _failure = std::move(why);
    _result = Result::Failed;
    _transferring = false;
}

Engine::Routine LevelDownload::Run() {
    const std::string host = Engine::WebUrl::HostOf(_link);
    if (!host.empty() && _shared.unresolvedHosts.contains(host)) {
        Fail(fmt::format("the host name {} does not resolve (not tried again)", Engine::WebUrl::Printable(host)));
        co_return;
    }
    _lastByte = Clock::now();
    int idleAttempts = 0;
    bool notModified = false;
    bool askedWaiting = false;
    for (;;) {
        Engine::HttpRequestOptions options = NextRequest();
        _rangeFrom = options.rangeFrom;
        askedWaiting = _rangeFrom == 0 && _waiting.has_value();
        _bodyStarted = false;
        _refusal.clear();
        const std::uint64_t before = _transferred;
        bool succeeded = false, encoded = false, stalled = false, hostNotFound = false;
        long status = 0;
        std::string error;
        auto started = [this](const std::shared_ptr<Engine::HttpRequest>& request) { _request = request; };
        auto finished = [&](const Engine::HttpRequest& request) {
            succeeded = request.Succeeded();
            notModified = request.NotModified();
            status = request.StatusCode();
            error = request.Error();
            encoded = IsEncoded(request);
            stalled = request.Stalled();
            hostNotFound = request.HostNotFound();
            if (notModified) ReadValidators(request);
        };
        Engine::Routine download = Scripts::Utilities::LoaderUtility::DownloadVideo(_link, options, started, finished);
        co_await download;
        _request.reset();
        ClosePart();
        // What arrived stays for a resume, in this pull or a later one.
        if (!succeeded) SaveResumeNote();

        if (_abort) {
            _result = Result::Stopped;
            co_return;
        }
        if (succeeded) break;
        if (!_refusal.empty()) {
            DropPart();
            Fail(_refusal);
            co_return;
        }
        if (hostNotFound) {
            if (!host.empty()) _shared.unresolvedHosts.insert(host);
            Fail(error);
            co_return;
        }
        if (encoded) DropPart();  // a compressed body starts again from its first byte
        if (status == 416 && _rangeFrom > 0) {
            // The part no longer fits the file on the server: start again from nothing.
            DropPart();
            if (++idleAttempts < MaxIdleAttempts) continue;
        }
        if (_transferred > before && _resumes < MaxResumes) {
            ++_resumes;
            continue;
        }
        // Every try counts against one stall limit: a silent server fails once, in time.
        if (IsTransient(status) && !stalled && StallLeft() > 1 && ++idleAttempts < MaxIdleAttempts) continue;
        if (!IsTransient(status)) DropPart();  // an answer like 404: the part is of no use
        if (stalled) error = fmt::format("no byte arrived for {:g} s", _shared.stallSeconds);
        if (_startedOver)
            error +=
                "; the server does not resume downloads (it answered a range request with the whole file), so "
                "each try started again from the first byte";
        Fail(error);
        co_return;
    }
    _transferring = false;

    if (notModified) {
        DropPart();
        // Still what the server has: the clip in the folder, or the one a stopped or
        // held-back pull checked and left waiting.
        ManifestEntry kept = askedWaiting ? *_waiting : *_known;
        if (!_entry.etag.empty()) kept.etag = _entry.etag;
        if (!_entry.lastModified.empty()) kept.lastModified = _entry.lastModified;
        _entry = std::move(kept);
        _result = askedWaiting ? Result::Fetched : Result::Unchanged;
        co_return;
    }
    if (!_bodyStarted && !OpenPart(false)) {  // an empty body: an empty file, refused below
        Fail(_refusal);
        co_return;
    }
    ClosePart();
    if (_total >= 0 && _partBytes != static_cast<std::uint64_t>(_total)) {
        const std::uint64_t received = _partBytes;
        DropPart();
        Fail(fmt::format("the download ended at {} of {} bytes", received, _total));
        co_return;
    }
    _entry.link = _link;
    _entry.size = _partBytes;
    Engine::Routine check = CheckAndKeep();
    co_await check;
}

Engine::Routine LevelDownload::CheckAndKeep() {
    // On a check worker, so that the other downloads go on meanwhile: the digest of what
    // arrived (the clip in the folder may be the same), then the game's own video code
    // decides whether the clip can be packed. A clip that passes waits, with its record,
    // in the staging folder: from then on a stop does not lose it.
    auto check = [part = _partFile, known = _known, size = _entry.size,
                  abort = &_abort](Engine::ClipProbe::Prober& prober) {
        CheckedClip checked;
        try {
            checked.sha256 = Engine::ToHexLower(Engine::Digest::OfFile("SHA256", part));
        } catch (const std::system_error& e) {
            checked.probe.error = e.what();
            return checked;
        }
        if (known && known->sha256 == checked.sha256 && known->size == size) checked.unchanged = true;
        else checked.probe = prober.Run(part, abort);
        return checked;
    };
    auto keep = [part = _partFile, waiting = _waitingFile, note = _waitingNote, resumeNote = _noteFile,
                 entry = _entry](CheckedClip& checked) mutable {
        if (checked.unchanged || !checked.probe.Playable()) return;
        // On disk before it waits (placing it relies on that, and its record says so).
        if (!SyncFile(part)) {
            checked.probe.error = "cannot write the clip to disk: " + std::string(std::strerror(errno));
            return;
        }
        entry.sha256 = checked.sha256;
        try {  // the record first: a clip under its waiting name always has one
            // Unsynced: a waiting clip whose record a crash lost or cut is only fetched again.
            WriteNote(note, PullManifest::ToJson(entry).dump());
            std::filesystem::rename(part, waiting);
            RemoveIfThere(resumeNote);
        } catch (const std::exception& e) {
            checked.probe.error = std::string("cannot keep the checked clip: ") + e.what();
        }
    };
    _check = _shared.checks.Add(std::move(check), std::move(keep));
    Engine::WaitUntil done{[this] { return _check.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await done;
    CheckedClip checked = _check.get();
    _entry.sha256 = std::move(checked.sha256);
    _probe = std::move(checked.probe);
    if (_abort) {
        _result = Result::Stopped;
        co_return;
    }
    if (checked.unchanged) {
        DropPart();
        _result = Result::Unchanged;
        co_return;
    }
    if (!_probe.Playable()) {
        DropPart();
        Fail("not a playable video: " + _probe.error);
        co_return;
    }
    _partBytes = 0;
    _result = Result::Fetched;
}

}  // namespace App::Content
