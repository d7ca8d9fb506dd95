#pragma once
#include <chrono>
#include <filesystem>

namespace Engine {

// An advisory lock that says one process uses something: an exclusive flock on a lock
// file, held until the lock is destroyed (or the process ends). The lock file may be
// removed while held (Release(true)): a process that opened it before the removal sees
// that the name now leads elsewhere and takes the lock again, so two never hold it.
class FileLock {
public:
    enum class State {
        Held,           // this process holds it
        HeldByAnother,  // another process held it through the whole wait
        Unavailable,    // no lock file can be made there
    };

    // Takes the lock on `lockFile` (made with its folder when missing), waiting at most
    // `wait` for another holder to let go; zero tries once.
    explicit FileLock(std::filesystem::path lockFile, std::chrono::milliseconds wait = {});
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State GetState() const { return _state; }
    bool Held() const { return _state == State::Held; }
    const std::filesystem::path& File() const { return _file; }

    // Lets go; with `removeFile`, removes the lock file first, while still holding it.
    void Release(bool removeFile = false);

private:
    // Locks the file the name leads to now; false when another holds it.
    bool TryOnce();

    std::filesystem::path _file;
    int _fd = -1;
    State _state = State::Unavailable;
};

}  // namespace Engine
