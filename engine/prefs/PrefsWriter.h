#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Engine {

// Writes a file on its own thread, atomically (AtomicFile::Write). Only the newest
// content matters: a content handed over while an older one waits replaces it. The
// main thread never waits for the disk except in Wait() and the destructor.
class PrefsWriter {
public:
    explicit PrefsWriter(std::filesystem::path file);
    // Writes what is still waiting, then stops the thread.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    void Submit(std::string content);
    // Blocks until everything handed over so far has been written or has failed.
    void Wait();

    struct Outcome {
        long long written = 0;             // contents written so far
        std::optional<std::string> error;  // the last write's error, if it failed
    };
    // The state after the last finished write; a new outcome only after each write.
    Outcome LastOutcome() const;

private:
    void Run();

    const std::filesystem::path _file;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<std::string> _pending;
    bool _busy = false;
    bool _stopping = false;
    Outcome _outcome;
    std::thread _thread;  // last: starts once the fields above exist
};

}  // namespace Engine
