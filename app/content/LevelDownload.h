#pragma once
#include "app/content/ClipChecks.h"
#include "app/content/PullManifest.h"
#include "engine/net/HttpRequest.h"
#include "engine/routines/Routine.h"
#include "engine/video/ClipProbe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace App::Content {

// What the downloads of one pull share (main thread only).
struct PullShared {
    ClipChecks& checks;
    double stallSeconds;                    // a download fails when no byte came for this long, over all its tries
    std::set<std::string> unresolvedHosts;  // hosts whose names did not resolve in this pull
};

// One level's video, fetched through the loader into a part file in the staging folder,
// resumed by range requests when the connection breaks, and checked with the game's
// video code. The folder itself is not touched: a finished download leaves a checked
// clip waiting in the staging folder (with a note, so that a later pull can put it in
// place after a conditional request), or says that the clip in the folder is current.
class LevelDownload {
public:
    enum class Result {
        Running,
        Fetched,
        Unchanged,
        Failed,
        Stopped
    };

    // `known`: what the folder's manifest says of this level's clip, if the clip is still
    // there as recorded (size); then the request is conditional. `shared` must outlive it.
    LevelDownload(int level, std::string link, std::optional<ManifestEntry> known, std::filesystem::path stagingFolder,
                  PullShared& shared);
    ~LevelDownload();
    LevelDownload(const LevelDownload&) = delete;
    LevelDownload& operator=(const LevelDownload&) = delete;

    // The whole download; ends with Result() other than Running. The object must outlive it.
    Engine::Routine Run();
    // Ends the transfer and the check at once (Ctrl-C); the part file stays for a resume.
    void Stop();
    // Called every frame while it runs: a body that has been arriving for a second gets
    // the note that lets a later pull resume it, even after this one is killed.
    void KeepResumable();
    // Waits for a check under way to end (after Stop, at once); a clip that passed it is
    // then waiting in the staging folder.
    void Settle();

    int Level() const { return _level; }
    const std::string& Link() const { return _link; }
    Result State() const { return _result; }
    // Whether its transfer still runs (the check of what arrived may follow).
    bool Transferring() const { return _transferring; }
    const std::string& Failure() const { return _failure; }  // why, when Failed
    // A checked clip waits in the staging folder (Fetched, or a stopped pull kept it).
    bool Waiting() const;

    // Progress: bytes in the part file, and the clip's whole size once announced (-1 before).
    std::uint64_t BytesDone() const { return _partBytes; }
    std::int64_t BytesTotal() const { return _total; }
    std::uint64_t BytesTransferred() const { return _transferred; }  // body bytes received by this pull
    int Resumes() const { return _resumes; }

    // When Fetched: the checked clip waiting in the staging folder and its record; when
    // Unchanged: the updated record.
    const std::filesystem::path& StagedFile() const { return _waitingFile; }
    const ManifestEntry& Entry() const { return _entry; }
    const Engine::ClipProbe::Result& Probe() const { return _probe; }

    // Removes the waiting clip and its note (it was put in place).
    void ForgetWaiting();

private:
    Engine::HttpRequestOptions NextRequest();
    bool Receive(Engine::HttpRequest& request, std::string_view bytes);
    bool BeginBody(Engine::HttpRequest& request);
    bool OpenPart(bool append);
    void ClosePart();
    void ReadValidators(const Engine::HttpRequest& request);
    // Once a part: a resumable body that brought bytes.
    void SaveResumeNote();
    void DropPart();
    void Fail(std::string why);
    void ReadWaiting();
    double StallLeft() const;
    Engine::Routine CheckAndKeep();

    int _level;
    std::string _link;
    std::optional<ManifestEntry> _known;
    std::filesystem::path _partFile;
    std::filesystem::path _noteFile;        // what the part file was fetched from, for a resume
    std::filesystem::path _waitingFile;     // a checked clip, waiting to be put in place
    std::filesystem::path _waitingNote;     // its record
    std::optional<ManifestEntry> _waiting;  // as found when the download began
    ManifestEntry _entry;
    Result _result = Result::Running;
    std::string _failure;
    std::string _refusal;  // why the body was refused while it arrived

    std::FILE* _part = nullptr;  // unbuffered
    std::uint64_t _partBytes = 0;
    std::uint64_t _rangeFrom = 0;  // of the running request
    std::int64_t _total = -1;
    std::uint64_t _transferred = 0;
    bool _bodyStarted = false;
    bool _resumable = false;  // the running body's bytes are the file's own (not compressed)
    bool _noteSaved = false;  // the resume note of the part on disk is written
    std::chrono::steady_clock::time_point _bodyBegan;
    bool _transferring = true;
    bool _startedOver = false;  // a range request was answered with the whole file
    int _resumes = 0;
    std::chrono::steady_clock::time_point _lastByte;
    std::shared_ptr<Engine::HttpRequest> _request;

    PullShared& _shared;
    std::atomic<bool> _abort{false};
    std::future<CheckedClip> _check;
    Engine::ClipProbe::Result _probe;
};

}  // namespace App::Content
