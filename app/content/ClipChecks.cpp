/*
 * Hands each check through a locked queue to a worker thread, and its result or exception back
 * through a future. The worker borrows a prober for the first step and returns it before the
 * second. One mutex guards the queue, the free probers and the closing flag, while separate
 * condition variables serve the wait for work and the wait for a prober.
 */
#include "app/content/ClipChecks.h"

#include <algorithm>

namespace App::Content {

// A core and its prober, for as long as it lives.
class CoreSlot {
public:
    explicit CoreSlot(ClipChecks& checks) : _checks(checks) {
        std::unique_lock lock(_checks._mutex);
        _checks._coreFreed.wait(lock, [this] { return !_checks._freeProbers.empty(); });
        _prober = _checks._freeProbers.back();
        _checks._freeProbers.pop_back();
    }
    ~CoreSlot() {
        {
            std::lock_guard lock(_checks._mutex);
            // Needs no new memory, as the vector once held every prober.
            _checks._freeProbers.push_back(_prober);
        }
        _checks._coreFreed.notify_one();
    }
    CoreSlot(const CoreSlot&) = delete;
    CoreSlot& operator=(const CoreSlot&) = delete;

    Engine::ClipProbe::Prober& Prober() { return *_prober; }

private:
    ClipChecks& _checks;
    Engine::ClipProbe::Prober* _prober;
};

ClipChecks::ClipChecks(int cores, std::function<void()> finished) : _finished(std::move(finished)) {
    cores = std::max(1, cores);
    for (int i = 0; i < cores; ++i) {
        _probers.push_back(std::make_unique<Engine::ClipProbe::Prober>());
        _freeProbers.push_back(_probers.back().get());
    }
    // Started last, because a worker uses the other members at once. With 4 cores there are 4
    // probers and 8 workers.
    for (int i = 0; i < 2 * cores; ++i) _workers.emplace_back([this] { Work(); });
}

ClipChecks::~ClipChecks() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
}

std::future<CheckedClip> ClipChecks::Add(Check check, Keep keep) {
    Task task([this, check = std::move(check), keep = std::move(keep)] {
        CheckedClip checked;
        {
            CoreSlot slot(*this);
            checked = check(slot.Prober());
        }
        keep(checked);
        return checked;
    });
    std::future<CheckedClip> result = task.get_future();
    {
        std::lock_guard lock(_mutex);
        _queue.push(std::move(task));
    }
    _wake.notify_one();
    return result;
}

void ClipChecks::Work() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _closing || !_queue.empty(); });
            // Tested before the queue, so closing wins over waiting work; the future of a dropped
            // task then reports a broken promise.
            if (_closing) return;
            task = std::move(_queue.front());
            _queue.pop();
        }
        // An exception from either step ends up in the future and does not end the worker.
        task();
        if (_finished) _finished();
    }
}

}  // namespace App::Content
