#pragma once
#include "engine/video/ClipProbe.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace App::Content {

// The clip checks of one pull: a few worker threads, each with a prober whose buffers
// serve clip after clip, so that checks run beside the transfers still going on.
class ClipChecks {
public:
    // What one check does on its worker; it may probe with the worker's prober.
    using Job = std::function<Engine::ClipProbe::Result(Engine::ClipProbe::Prober&)>;

    explicit ClipChecks(int workers);
    ~ClipChecks();  // waits for the running job; queued ones are dropped unanswered
    ClipChecks(const ClipChecks&) = delete;
    ClipChecks& operator=(const ClipChecks&) = delete;

    std::future<Engine::ClipProbe::Result> Add(Job job);

private:
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::queue<std::packaged_task<Engine::ClipProbe::Result(Engine::ClipProbe::Prober&)>> _queue;
    bool _closing = false;
    std::vector<std::thread> _workers;
};

}  // namespace App::Content
