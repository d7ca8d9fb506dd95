/*
 * Takes an exclusive flock by polling: the constructor repeats a non-blocking attempt until it
 * succeeds, the wait runs out or the file cannot be opened or locked at all. The outcome stays in
 * _state, and _fd is open only while the lock is held.
 */
#include "engine/core/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace Engine {
namespace {

constexpr std::chrono::milliseconds RetryEvery{20};

}  // namespace

FileLock::FileLock(std::filesystem::path lockFile, std::chrono::milliseconds wait) : _file(std::move(lockFile)) {
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!TryOnce()) {
        if (_state == State::Unavailable || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(RetryEvery);
    }
}

bool FileLock::TryOnce() {
    const int fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        _state = State::Unavailable;
        return false;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc != 0) {
        // errno is read before close, which may overwrite it.
        _state = errno == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable;
        ::close(fd);
        return false;
    }
    // Held, but on the file the name still leads to? A holder may have removed it meanwhile.
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) != 0 || ::stat(_file.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        ::close(fd);
        // The lock just dropped was on a file the name no longer leads to; the retry opens the
        // name afresh and sets the final state.
        _state = State::HeldByAnother;
        return TryOnce();
    }
    _fd = fd;
    _state = State::Held;
    return true;
}

void FileLock::Release(bool removeFile) {
    if (_fd < 0) return;
    // Unlinking after close could remove a file that another process has locked in between.
    if (removeFile) ::unlink(_file.c_str());
    ::close(_fd);  // closing releases the lock
    _fd = -1;
    _state = State::Unavailable;
}

}  // namespace Engine
