#pragma once
#include "app/content/PullManifest.h"
#include "engine/core/Digest.h"
#include "engine/net/HttpRequest.h"
#include "engine/routines/Routine.h"
#include "engine/video/ClipProbe.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace App::Content {

// How many clip checks may run at once, shared by the downloads of one pull (main
// thread only): each check takes a core while it decodes.
struct CheckSlots {
    int limit = 1;
    int running = 0;
};

// One level's video, fetched through the loader into a part file in the staging folder,
// resumed by range requests when the connection breaks, and checked with the game's
// video code. The folder itself is not touched: a finished download leaves a checked
// file to commit, or says that the clip in the folder is still current.
class LevelDownload {
public:
    enum class Result { Running, Fetched, Unchanged, Failed, Stopped };

    // `known`: what the folder's manifest says of this level's clip, if the clip is still
    // there as recorded (size); then the request is conditional.
    // `slots` must outlive the download.
    LevelDownload(int level, std::string link, std::optional<ManifestEntry> known, std::filesystem::path stagingFolder,
                  CheckSlots& slots);
    ~LevelDownload();
    LevelDownload(const LevelDownload&) = delete;
    LevelDownload& operator=(const LevelDownload&) = delete;

    // The whole download; ends with Result() other than Running. The object must outlive it.
    Engine::Routine Run();
    // Ends the transfer and the check at once (Ctrl-C); the part file stays for a resume.
    void Stop();

    int Level() const { return _level; }
    const std::string& Link() const { return _link; }
    Result State() const { return _result; }
    // Whether its transfer still runs (the check of what arrived may follow).
    bool Transferring() const { return _transferring; }
    const std::string& Failure() const { return _failure; }  // why, when Failed

    // Progress: bytes in the part file, and the clip's whole size once announced (-1 before).
    std::uint64_t BytesDone() const;
    std::int64_t BytesTotal() const { return _total; }
    std::uint64_t BytesTransferred() const { return _transferred; }  // body bytes received by this pull
    int Resumes() const { return _resumes; }

    // When Fetched: the checked file and its record; when Unchanged: the updated record.
    const std::filesystem::path& StagedFile() const { return _partFile; }
    const ManifestEntry& Entry() const { return _entry; }
    const Engine::ClipProbe::Result& Probe() const { return _probe; }

private:
    Engine::HttpRequestOptions NextRequest();
    bool Receive(Engine::HttpRequest& request, std::string_view bytes);
    bool BeginBody(Engine::HttpRequest& request);
    bool OpenPart(bool append);
    void ClosePart();
    void ReadValidators(const Engine::HttpRequest& request);
    void WriteResumeNote() const;
    void DropPart();
    void Fail(std::string why);

    int _level;
    std::string _link;
    std::optional<ManifestEntry> _known;
    std::filesystem::path _partFile;
    std::filesystem::path _noteFile;  // what the part file was fetched from, for a resume
    ManifestEntry _entry;
    Result _result = Result::Running;
    std::string _failure;
    std::string _refusal;  // why the body was refused while it arrived

    std::FILE* _part = nullptr;
    std::uint64_t _partBytes = 0;
    std::uint64_t _rangeFrom = 0;  // of the running request
    std::int64_t _total = -1;
    std::uint64_t _transferred = 0;
    Engine::Digest _digest{"SHA256"};
    bool _bodyStarted = false;
    bool _transferring = true;
    int _resumes = 0;
    std::shared_ptr<Engine::HttpRequest> _request;

    CheckSlots& _slots;
    std::atomic<bool> _abort{false};
    std::future<Engine::ClipProbe::Result> _check;
    Engine::ClipProbe::Result _probe;
};

}  // namespace App::Content
