#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace Engine {

// Sends stderr to /dev/null until Restore (or the destructor). System libraries print their
// failures there by themselves while they probe for a sound device or a display (on a
// machine without a sound card, a dozen lines); the engine says what matters in one
// warning instead. Restore may come from another thread than the one being quietened, so
// that a probe that never returns cannot keep the program's own lines away for ever.
class QuietStderr {
public:
    QuietStderr() {
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    void Restore() {
        std::lock_guard lock(_mutex);
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        _saved = -1;
    }

private:
    std::mutex _mutex;
    int _saved = -1;
};

}  // namespace Engine
