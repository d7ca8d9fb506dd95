#include "app/content/LevelDownload.h"

#include "engine/core/AtomicFile.h"
#include "engine/routines/Routine.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <system_error>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <chrono>

namespace App::Content {
namespace {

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

// Whether an answer may be asked for again: no answer at all, or a server-side trouble.
bool IsTransient(long status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

}  // namespace

LevelDownload::LevelDownload(int level, std::string link, std::optional<ManifestEntry> known,
                             std::filesystem::path stagingFolder, CheckSlots& slots)
    : _level(level),
      _link(std::move(link)),
      _known(std::move(known)),
      _partFile(stagingFolder / fmt::format("Level_{}.part", level)),
      _noteFile(stagingFolder / fmt::format("Level_{}.part.json", level)),
      _slots(slots) {
    // A part left by a broken pull goes on only if it came from the same link and can be
    // told apart from a changed file (If-Range needs a validator).
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(_partFile, ec);
    if (ec) return;
    try {
        const nlohmann::json note = nlohmann::json::parse(Engine::AtomicFile::Read(_noteFile));
        _entry.etag = note.value("etag", std::string());
        _entry.lastModified = note.value("lastModified", std::string());
        _total = note.value("total", std::int64_t{-1});
        if (note.value("link", std::string()) == _link && (!_entry.etag.empty() || !_entry.lastModified.empty())) {
            _partBytes = size;
            return;
        }
    } catch (const std::exception&) {
    }
    DropPart();
}

LevelDownload::~LevelDownload() {
    Stop();
    if (_check.valid()) _check.wait();
    ClosePart();
}

void LevelDownload::Stop() {
    _abort = true;
    if (_request) _request->Abort();
}

std::uint64_t LevelDownload::BytesDone() const { return _partBytes; }

Engine::HttpRequestOptions LevelDownload::NextRequest() {
    Engine::HttpRequestOptions options;
    options.bodySink = [this](Engine::HttpRequest& request, std::string_view bytes) { return Receive(request, bytes); };
    if (_partBytes > 0) {
        options.rangeFrom = _partBytes;
        // A weak tag cannot vouch for bytes; the date can.
        options.ifRange = !_entry.etag.empty() && !_entry.etag.starts_with("W/") ? _entry.etag : _entry.lastModified;
    } else if (_known) {
        options.ifNoneMatch = _known->etag;
        options.ifModifiedSince = _known->lastModified;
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
        _total = request.ExpectedBytes();
        ReadValidators(request);
    }
    if (!OpenPart(append)) return false;
    WriteResumeNote();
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
    const nlohmann::json note = {
        {"link", _link}, {"etag", _entry.etag}, {"lastModified", _entry.lastModified}, {"total", _total}};
    // Whole or absent, but not flushed to disk: a note lost in a crash only means that a
    // later pull starts this level afresh, and a flush would hold up every transfer.
    try {
        Engine::AtomicFile::Write(_noteFile, note.dump(), 0644, Engine::AtomicFile::Durability::Unsynced);
    } catch (const std::system_error&) {
    }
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
}

Engine::Routine LevelDownload::Run() {
    int idleAttempts = 0;
    bool notModified = false;
    for (;;) {
        Engine::HttpRequestOptions options = NextRequest();
        _rangeFrom = options.rangeFrom;
        _bodyStarted = false;
        _refusal.clear();
        const std::uint64_t before = _partBytes;
        bool succeeded = false;
        long status = 0;
        std::string error;
        auto started = [this](const std::shared_ptr<Engine::HttpRequest>& request) { _request = request; };
        auto finished = [&](const Engine::HttpRequest& request) {
            succeeded = request.Succeeded();
            notModified = request.NotModified();
            status = request.StatusCode();
            error = request.Error();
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
        if (succeeded) {
            _transferring = false;
            break;
        }
        if (!_refusal.empty()) {
            DropPart();
            Fail(_refusal);
            co_return;
        }
        if (status == 416 && _rangeFrom > 0) {
            // The part no longer fits the file on the server: start again from nothing.
            DropPart();
            if (++idleAttempts < MaxIdleAttempts) continue;
        }
        if (_partBytes > before && _resumes < MaxResumes) {
            ++_resumes;
            continue;
        }
        if (IsTransient(status) && ++idleAttempts < MaxIdleAttempts) continue;
        if (!IsTransient(status)) DropPart();  // an answer like 404: the part is of no use
        Fail(error);
        co_return;
    }

    if (notModified) {
        DropPart();
        ManifestEntry kept = *_known;
        if (!_entry.etag.empty()) kept.etag = _entry.etag;
        if (!_entry.lastModified.empty()) kept.lastModified = _entry.lastModified;
        _entry = std::move(kept);
        _result = Result::Unchanged;
        co_return;
    }
    if (!_bodyStarted && !OpenPart(false)) {  // an empty body: an empty file, refused below
        Fail(_refusal);
        co_return;
    }
    ClosePart();
    if (_total >= 0 && _partBytes != static_cast<std::uint64_t>(_total)) {
        DropPart();
        Fail(fmt::format("the download ended at {} of {} bytes", _partBytes, _total));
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

    // The game's own video code decides whether the clip can be packed; off the main
    // thread, so that the other downloads go on meanwhile.
    Engine::WaitUntil slotFree{[this] { return _abort || _slots.running < _slots.limit; }};
    co_await slotFree;
    if (_abort) {
        _result = Result::Stopped;
        co_return;
    }
    ++_slots.running;
    _check = std::async(std::launch::async, [file = _partFile, abort = &_abort] {
        // On disk before it is put in place; here, where the wait holds up no transfer.
        if (const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        return Engine::ClipProbe::Run(file, abort);
    });
    Engine::WaitUntil checked{[this] { return _check.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await checked;
    _probe = _check.get();
    --_slots.running;
    if (_abort) {
        _result = Result::Stopped;
        co_return;
    }
    if (!_probe.Playable()) {
        DropPart();
        Fail("not a playable video: " + _probe.error);
        co_return;
    }
    std::error_code ec;
    std::filesystem::remove(_noteFile, ec);
    _result = Result::Fetched;
}

}  // namespace App::Content
