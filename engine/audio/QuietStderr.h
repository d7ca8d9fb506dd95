#pragma once
#include <fcntl.h>
#include <unistd.h>

namespace Engine {

// Sends stderr to /dev/null while it lives. The sound system's client library prints its
// failures there by itself while a default device is probed (on a machine without a
// sound card, a dozen lines); the engine says what matters in one warning instead.
class QuietStderr {
public:
    QuietStderr() {
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

}  // namespace Engine
