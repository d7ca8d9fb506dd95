#include "app/content/ClipChecks.h"

#include <algorithm>

namespace App::Content {
namespace {

// One of the cores, for as long as it lives.
class CoreSlot {
public:
    explicit CoreSlot(std::counting_semaphore<>& cores) : _cores(cores) { _cores.acquire(); }
    ~CoreSlot() { _cores.release(); }
    CoreSlot(const CoreSlot&) = delete;
    CoreSlot& operator=(const CoreSlot&) = delete;

private:
    std::counting_semaphore<>& _cores;
};

}  // namespace

ClipChecks::ClipChecks(int cores, std::function<void()> finished)
    : _finished(std::move(finished)), _cores(std::max(1, cores)) {
    for (int i = 0; i < 2 * std::max(1, cores); ++i) _workers.emplace_back([this] { Work(); });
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
    Task task([this, check = std::move(check), keep = std::move(keep)](Engine::ClipProbe::Prober& prober) {
        CheckedClip checked;
        {
            CoreSlot slot(_cores);
            checked = check(prober);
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
    Engine::ClipProbe::Prober prober;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _closing || !_queue.empty(); });
            if (_closing) return;
            task = std::move(_queue.front());
            _queue.pop();
        }
        task(prober);
        if (_finished) _finished();
    }
}

}  // namespace App::Content
