#pragma once
#include <filesystem>

namespace Engine {

// An advisory lock that says one copy of the game uses a preferences file: an exclusive
// flock on "<file>.lock" beside it, held until the lock is destroyed (or the process
// ends). The file itself cannot carry the lock, since every save replaces it.
class PrefsLock {
public:
    enum class State {
        Held,            // this copy may save
        HeldByAnother,   // another copy of the game holds it
        Unavailable,     // no lock file can be made here; saving is left to try
    };

    explicit PrefsLock(const std::filesystem::path& file);
    ~PrefsLock();
    PrefsLock(const PrefsLock&) = delete;
    PrefsLock& operator=(const PrefsLock&) = delete;

    State GetState() const { return _state; }

private:
    int _fd = -1;
    State _state = State::Unavailable;
};

}  // namespace Engine
