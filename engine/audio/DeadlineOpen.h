#pragma once
#include "engine/core/QuietStderr.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

// Opens something of the system's sound facility on a thread of its own. The libraries'
// probes of the system's sound servers have no deadline of their own: a server that never
// answers (or a lock a killed client left behind) would otherwise stop the program for
// ever. The caller waits as long as it chooses and goes on without the result; a result
// that comes later can still be taken, and one nobody takes any more is freed by the thread.
// The libraries' own chatter on stderr is kept quiet until the first wait ends.
template <typename T>
class DeadlineOpen {
public:
    using Opener = std::function<std::unique_ptr<T>(std::string& error)>;

    explicit DeadlineOpen(Opener open) : _state(std::make_shared<State>()), _quiet(std::make_shared<QuietStderr>()) {
        std::thread([state = _state, quiet = _quiet, open = std::move(open)] {
            std::string error;
            std::unique_ptr<T> result = open(error);
            quiet->Restore();
            std::lock_guard lock(state->mutex);
            state->answered = true;
            if (state->abandoned) return;  // `result` is freed here, off the caller's thread
            state->result = std::move(result);
            state->error = std::move(error);
            state->changed.notify_all();
        }).detach();
    }
    ~DeadlineOpen() {
        std::lock_guard lock(_state->mutex);
        _state->abandoned = true;
    }
    DeadlineOpen(const DeadlineOpen&) = delete;
    DeadlineOpen& operator=(const DeadlineOpen&) = delete;

    // Waits at most `seconds` for the answer, in short slices so that a set `stop` ends the
    // wait at once. True when the answer has come.
    bool WaitFor(double seconds, const std::atomic<bool>* stop) {
        using Clock = std::chrono::steady_clock;
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::unique_lock lock(_state->mutex);
        while (!_state->answered && !(stop && *stop) && Clock::now() < deadline)
            _state->changed.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
        _quiet->Restore();
        return _state->answered;
    }
    bool Answered() const {
        std::lock_guard lock(_state->mutex);
        return _state->answered;
    }
    // Once answered: the result, or null with `error` set.
    std::unique_ptr<T> Take(std::string& error) {
        std::lock_guard lock(_state->mutex);
        error = _state->error;
        return std::move(_state->result);
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool answered = false;
        bool abandoned = false;
        std::unique_ptr<T> result;
        std::string error;
    };
    std::shared_ptr<State> _state;
    std::shared_ptr<QuietStderr> _quiet;
};

}  // namespace Engine
