#include "app/content/LevelDownload.h"

#include "app/content/ClipChecks.h"
#include "app/content/StoredText.h"
#include "engine/core/AtomicFile.h"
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
#include <system_error>

namespace App::Content {
namespace {

using Clock = std::chrono::steady_clock;

// A transfer that breaks after bringing bytes goes on from there this many times.
constexpr int MaxResumes = 20;
// A transfer that breaks before bringing anything is tried this many times in all.
constexpr int MaxIdleAttempts = 3;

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
    std::error_code ec;
    std::filesystem::remove(_waitingFile, ec);
    std::filesystem::remove(_waitingNote, ec);
}

bool LevelDownload::Waiting() const {
    std::error_code ec;
    return std::filesystem::exists(_waitingFile, ec) && std::filesystem::exists(_waitingNote, ec);
}

void LevelDownload::Stop() {
    _abort = true;
    if (_request) _request->Abort();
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
    // Flushed as it arrives, so that what a stopped pull leaves on disk is all it received.
    if (std::fwrite(bytes.data(), 1, bytes.size(), _part) != bytes.size() || std::fflush(_part) != 0) {
        _refusal = fmt::format("cannot write {}: {}", _partFile.string(), std::strerror(errno));
        return false;
    }
    _digest.Update(bytes);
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
    if (!IsEncoded(request)) WriteResumeNote();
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
    if (!append) {
        _partBytes = 0;
        _digest.Finish();  // starts afresh
        return true;
    }
    // A part from an earlier pull: its bytes enter the digest before the new ones.
    if (_transferred == 0) {
        std::FILE* in = std::fopen(_partFile.c_str(), "rb");
        if (!in) {
            _refusal = fmt::format("cannot read {}: {}", _partFile.string(), std::strerror(errno));
            return false;
        }
        char buffer[1 << 16];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) _digest.Update(std::string_view(buffer, n));
        std::fclose(in);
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

void LevelDownload::WriteResumeNote() const {
    nlohmann::json note = {{"total", _total}};
    PutText(note, "link", _link);
    PutText(note, "etag", _entry.etag);
    PutText(note, "lastModified", _entry.lastModified);
    // Whole or absent, but not flushed to disk: a note lost in a crash only means that a
    // later pull starts this level afresh, and a flush would hold up every transfer.
    try {
        Engine::AtomicFile::Write(_noteFile, note.dump(), 0644, Engine::AtomicFile::Durability::Unsynced);
    } catch (const std::system_error&) {}
}

void LevelDownload::DropPart() {
    ClosePart();
    std::error_code ec;
    std::filesystem::remove(_partFile, ec);
    std::filesystem::remove(_noteFile, ec);
    _partBytes = 0;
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
    _entry.sha256 = Engine::ToHexLower(_digest.Finish());
    if (_known && _known->sha256 == _entry.sha256 && _known->size == _entry.size) {
        DropPart();
        _result = Result::Unchanged;
        co_return;
    }
    Engine::Routine check = CheckAndKeep();
    co_await check;
}

Engine::Routine LevelDownload::CheckAndKeep() {
    // The game's own video code decides whether the clip can be packed, on a check worker,
    // so that the other downloads go on meanwhile. A clip that passes waits, with its
    // record, in the staging folder: from then on a stop does not lose it.
    const std::string record = PullManifest::ToJson(_entry).dump();
    _check = _shared.checks.Add([part = _partFile, waiting = _waitingFile, note = _waitingNote, resumeNote = _noteFile,
                                 record, abort = &_abort](Engine::ClipProbe::Prober& prober) {
        Engine::ClipProbe::Result result = prober.Run(part, abort);
        if (!result.Playable()) return result;
        // On disk before it waits (placing it relies on that); here, where the wait holds up no transfer.
        if (!SyncFile(part)) {
            result.error = "cannot write the clip to disk: " + std::string(std::strerror(errno));
            return result;
        }
        try {  // the record first: a clip under its waiting name always has one
            // Unsynced: a waiting clip lost in a crash is only fetched again; the clip
            // itself is on disk before it is put in place.
            Engine::AtomicFile::Write(note, record, 0644, Engine::AtomicFile::Durability::Unsynced);
            std::filesystem::rename(part, waiting);
            std::error_code ec;
            std::filesystem::remove(resumeNote, ec);
        } catch (const std::exception& e) {
            result.error = std::string("cannot keep the checked clip: ") + e.what();
        }
        return result;
    });
    Engine::WaitUntil checked{[this] { return _check.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await checked;
    _probe = _check.get();
    if (_abort) {
        _result = Result::Stopped;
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
