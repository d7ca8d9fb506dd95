#pragma once
#include "engine/video/ClipProbe.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <queue>
#include <semaphore>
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
// on the disk). Twice as many workers as cores, each with a prober whose buffers serve clip
// after clip, and at most one first step a core: while some wait on the disk, the others
// keep every core busy.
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
    using Task = std::packaged_task<CheckedClip(Engine::ClipProbe::Prober&)>;
    void Work();

    std::function<void()> _finished;
    std::counting_semaphore<> _cores;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::queue<Task> _queue;
    bool _closing = false;
    std::vector<std::thread> _workers;
};

}  // namespace App::Content
