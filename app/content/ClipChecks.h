#pragma once
#include "engine/video/ClipProbe.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace App::Content {

// What the check of one fetched clip found.
struct CheckedClip {
    std::string sha256;      // of the file's bytes, lower-case hexadecimal
    bool unchanged = false;  // the same bytes as the clip in the folder: not probed
    Engine::ClipProbe::Result probe;
};

// The clip checks of one pull, beside the transfers still going on. A check is two steps:
// the first reads and decodes (it takes a core), the second keeps what passed (it waits
// on the disk). Twice as many workers as cores and one prober a core, whose buffers serve
// clip after clip: at most one first step a core, and while some checks wait on the disk
// the others keep every core busy.
class ClipChecks {
public:
    using Check = std::function<CheckedClip(Engine::ClipProbe::Prober&)>;
    using Keep = std::function<void(CheckedClip&)>;

    // `finished`, if given, is called on the worker after each check (to wake the thread
    // that waits for the results).
    explicit ClipChecks(int cores, std::function<void()> finished = {});
    ~ClipChecks();  // waits for the running checks; queued ones are dropped unanswered
    ClipChecks(const ClipChecks&) = delete;
    ClipChecks& operator=(const ClipChecks&) = delete;

    std::future<CheckedClip> Add(Check check, Keep keep);

private:
    using Task = std::packaged_task<CheckedClip()>;
    friend class CoreSlot;
    void Work();

    std::function<void()> _finished;
    std::vector<std::unique_ptr<Engine::ClipProbe::Prober>> _probers;
    // The free probers, one a core not in use. A condition variable rather than a
    // semaphore: this compiler's library can leave a semaphore's waiter asleep for ever.
    std::vector<Engine::ClipProbe::Prober*> _freeProbers;  // under _mutex
    std::mutex _mutex;
    std::condition_variable _coreFreed;
    std::condition_variable _wake;
    std::queue<Task> _queue;
    bool _closing = false;
    std::vector<std::thread> _workers;
};

}  // namespace App::Content
