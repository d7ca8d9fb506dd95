/*
 * Takes the lock in the constructor without waiting and keeps the result in _state; the lock lives
 * as long as the open descriptor, so _fd is kept until destruction.
 */
#include "engine/prefs/PrefsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {

PrefsLock::PrefsLock(const std::filesystem::path& file) {
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    std::error_code ec;
    if (lockFile.has_parent_path()) std::filesystem::create_directories(lockFile.parent_path(), ec);
    _fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // _state is still Unavailable here, also when the folder could not be made.
    if (_fd < 0) return;
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        _state = errno == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable;
        ::close(_fd);
        _fd = -1;
        return;
    }
    _state = State::Held;
}

PrefsLock::~PrefsLock() {
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

}  // namespace Engine
