#include "app/content/ClipChecks.h"

#include <algorithm>

namespace App::Content {

ClipChecks::ClipChecks(int workers) {
    for (int i = 0; i < std::max(1, workers); ++i) _workers.emplace_back([this] { Work(); });
}

ClipChecks::~ClipChecks() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
}

std::future<Engine::ClipProbe::Result> ClipChecks::Add(Job job) {
    std::packaged_task<Engine::ClipProbe::Result(Engine::ClipProbe::Prober&)> task(std::move(job));
    std::future<Engine::ClipProbe::Result> result = task.get_future();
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
        std::packaged_task<Engine::ClipProbe::Result(Engine::ClipProbe::Prober&)> task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _closing || !_queue.empty(); });
            if (_closing) return;
            task = std::move(_queue.front());
            _queue.pop();
        }
        task(prober);
    }
}

}  // namespace App::Content
