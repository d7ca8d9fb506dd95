/*
 * Passes content from the caller to a writing thread through the single slot _pending. Submit
 * fills the slot and wakes Run, which empties it, writes with the mutex released and records the
 * outcome; _mutex guards the slot, the flags and the outcome.
 */
#include "engine/prefs/PrefsWriter.h"

#include "engine/core/AtomicFile.h"

#include <system_error>

namespace Engine {

PrefsWriter::PrefsWriter(std::filesystem::path file) : _file(std::move(file)), _thread([this] { Run(); }) {}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void PrefsWriter::Submit(std::string content) {
    {
        std::lock_guard lock(_mutex);
        _pending = std::move(content);
    }
    _wake.notify_one();
}

void PrefsWriter::Wait() {
    std::unique_lock lock(_mutex);
    // _busy covers the time when the slot is empty but its content is not yet on disk.
    _idle.wait(lock, [this] { return !_pending && !_busy; });
}

PrefsWriter::Outcome PrefsWriter::LastOutcome() const {
    std::lock_guard lock(_mutex);
    return _outcome;
}

void PrefsWriter::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _pending || _stopping; });
        if (!_pending) break;  // stopping with nothing left to write
        std::string content = std::move(*_pending);
        _pending.reset();
        _busy = true;
        lock.unlock();

        std::optional<std::string> error;
        try {
            AtomicFile::Write(_file, content);
        } catch (const std::system_error& e) {
            error = e.what();
        }

        lock.lock();
        _busy = false;
        if (!error) ++_outcome.written;
        _outcome.error = std::move(error);
        // Content that arrived during the write keeps waiters asleep until it has been dealt with
        // too.
        if (!_pending) _idle.notify_all();
    }
}

}  // namespace Engine
