/*
 * Keeps started threads in a process-wide list, guarded by one mutex, until they can be joined.
 * Start first joins the finished entries, then adds its own; the new thread runs its work
 * unlocked, marks its entry finished and signals the condition JoinAll waits on. JoinAtEnd ties a
 * JoinAll with a time limit to the end of a runtime.
 */
#include "engine/video/DecoderWorkers.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine::DecoderWorkers {
namespace {

struct Worker {
    std::thread thread;
    bool finished = false;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    // A list, since each thread keeps a reference to its own entry, which must stay valid while
    // others come and go.
    std::list<Worker> workers;

    // Under the lock.
    void JoinFinished() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (!it->finished) {
                ++it;
                continue;
            }
            it->thread.join();  // its work is done: this returns at once
            it = workers.erase(it);
        }
    }
    int RunningLocked() const {
        int running = 0;
        for (const Worker& worker : workers) running += worker.finished ? 0 : 1;
        return running;
    }
};

// Never destroyed: a worker still finishing when the process exits must find it alive.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Attached to a runtime: its destructor runs after the scene's, when the facilities end.
struct JoinOnEnd {
    ~JoinOnEnd() {
        if (!JoinAll(JoinLimit))
            Log::Warning("{} video decoder thread(s) still running after {} s; left to end by themselves", Running(),
                         JoinLimit.count());
    }
};

}  // namespace

void Start(std::function<void()> work) {
    Registry& registry = TheRegistry();
    // Held until the thread handle is stored: a very short work cannot mark its entry finished
    // before there is a handle to join.
    std::lock_guard lock(registry.mutex);
    registry.JoinFinished();
    Worker& worker = registry.workers.emplace_back();
    try {
        worker.thread = std::thread([&registry, &worker, work = std::move(work)] {
            work();
            std::lock_guard done(registry.mutex);
            worker.finished = true;
            registry.ended.notify_all();
        });
    } catch (...) {
        // Still the entry added above, as the lock is held; left in, it would count as running for
        // good.
        registry.workers.pop_back();
        throw;
    }
}

int Running() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.RunningLocked();
}

bool JoinAll(std::chrono::duration<double> limit) {
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    const bool allEnded = registry.ended.wait_for(lock, limit, [&] { return registry.RunningLocked() == 0; });
    // Runs after a timeout too, so only the unfinished workers stay in the list.
    registry.JoinFinished();
    return allEnded;
}

void JoinAtEnd(Runtime& runtime) {
    if (!runtime.Find<JoinOnEnd>()) runtime.AttachNew<JoinOnEnd>();
}

}  // namespace Engine::DecoderWorkers
