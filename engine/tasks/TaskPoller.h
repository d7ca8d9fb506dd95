#pragma once
#include "engine/loop/FrameLoop.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskPromise.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <vector>

namespace Engine {

class Clock;
class Runtime;
class TaskPoller;

namespace TaskDetail {

// The awaiter of one per-frame wait; it lives in the suspended frame. Each poll first asks
// the token (a cancelled token ends the wait as cancelled) and then the wait itself. A
// token already cancelled when the wait begins ends it at once.
class PollingWait {
public:
    PollingWait(TaskPoller& poller, CancellationToken token) : _poller(&poller), _token(std::move(token)) {}
    PollingWait(const PollingWait&) = delete;
    PollingWait& operator=(const PollingWait&) = delete;
    virtual ~PollingWait();

    bool await_ready() const noexcept { return _token.IsCancellationRequested(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        _handle = handle;
        _promise = &handle.promise();
        Register();
    }
    void await_resume();

protected:
    // Asked once per poll while the token is not cancelled; may throw, which ends the wait
    // with that error.
    virtual bool IsDone() = 0;

private:
    friend class Engine::TaskPoller;
    void Register();
    // Whether the wait is over (done, cancelled or failed).
    bool Check();

    TaskPoller* _poller;
    CancellationToken _token;
    bool _registered = false;
    std::size_t _index = 0;
    std::coroutine_handle<> _handle;
    PromiseBase* _promise = nullptr;
    bool _canceled = false;
    std::exception_ptr _error;
};

}  // namespace TaskDetail

// The facility of a runtime that resumes tasks waiting on per-frame conditions, once per
// frame in FramePhase::Tasks, in the order the waits began. A wait that begins during a
// poll is first polled in the next frame. When the runtime goes away, every frame still
// suspended on a wait is destroyed once (with the chain of tasks awaiting it, if nobody
// else owns that chain).
class TaskPoller {
public:
    explicit TaskPoller(Runtime& runtime);
    ~TaskPoller();
    TaskPoller(const TaskPoller&) = delete;
    TaskPoller& operator=(const TaskPoller&) = delete;

    // The poller of the current runtime, attached (with its frame hook) on first use.
    static TaskPoller& Current();

    const Clock& GetClock() const;
    int PendingCount() const { return _pending; }

private:
    friend class TaskDetail::PollingWait;
    void Add(TaskDetail::PollingWait& wait);
    void Remove(TaskDetail::PollingWait& wait);
    void Poll();

    Runtime& _runtime;
    FrameLoop::HookId _hook;
    std::vector<TaskDetail::PollingWait*> _waits;  // null where a wait ended during a poll
    int _pending = 0;
    bool _closing = false;
};

}  // namespace Engine
