/*
 * Checks the registered waits each time its frame hook runs and resumes those that ended. A wait
 * adds itself when its coroutine suspends and is removed before it resumes, or by its destructor
 * if the frame goes first. Removal only nulls the slot, so positions hold while a poll walks the
 * list, and the compaction at its end renumbers the rest.
 */
#include "engine/tasks/TaskPoller.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {
namespace {
// The poller whose runtime is going away: waits begun by destructors meanwhile are
// abandoned there instead of attaching a new poller to a runtime being torn down.
TaskPoller* g_closing = nullptr;
}  // namespace

namespace TaskDetail {

PollingWait::~PollingWait() {
    if (_registered) _poller->Remove(*this);
}

void PollingWait::Register() { _poller->Add(*this); }

void PollingWait::await_resume() {
    // Without a handle the wait never suspended, so the token decides; after a suspension only
    // what Check recorded counts, and a token cancelled later does not undo a finished wait.
    if (_canceled || (!_handle && _token.IsCancellationRequested())) throw TaskDetail::CanceledError();
    if (_error) std::rethrow_exception(_error);
}

bool PollingWait::Check() {
    if (_token.IsCancellationRequested()) {
        _canceled = true;
        return true;
    }
    try {
        return IsDone();
    } catch (...) {
        _error = std::current_exception();
        return true;
    }
}

}  // namespace TaskDetail

TaskPoller::TaskPoller(Runtime& runtime) : _runtime(runtime) {
    _hook = runtime.Loop().AddHook(FramePhase::Tasks, [this] { Poll(); });
}

TaskPoller::~TaskPoller() {
    _runtime.Loop().RemoveHook(_hook);
    _closing = true;
    TaskPoller* previous = std::exchange(g_closing, this);
    // By index: destroying one chain may end other waits (nulling them) or begin new ones.
    for (std::size_t i = 0; i < _waits.size(); ++i) {
        TaskDetail::PollingWait* wait = _waits[i];
        if (!wait) continue;
        Remove(*wait);
        TaskDetail::Abandon(*wait->_promise);
    }
    g_closing = previous;
}

TaskPoller& TaskPoller::Current() {
    Runtime& runtime = Runtime::Current();
    if (g_closing && &g_closing->_runtime == &runtime) return *g_closing;
    if (TaskPoller* poller = runtime.Find<TaskPoller>()) return *poller;
    return runtime.Attach(std::make_unique<TaskPoller>(runtime));
}

const Clock& TaskPoller::GetClock() const { return _runtime.GetClock(); }

void TaskPoller::Add(TaskDetail::PollingWait& wait) {
    // The frame may be destroyed here and the wait with it, so neither is touched afterwards.
    if (_closing) {
        TaskDetail::Abandon(*wait._promise);
        return;
    }
    wait._registered = true;
    wait._index = _waits.size();
    _waits.push_back(&wait);
    ++_pending;
}

void TaskPoller::Remove(TaskDetail::PollingWait& wait) {
    _waits[wait._index] = nullptr;
    wait._registered = false;
    --_pending;
}

void TaskPoller::Poll() {
    // Resuming may append waits, which lie beyond this count. With A, B and C listed, if B ends
    // and begins D, D takes slot 3 and is not polled; afterwards A, C and D hold 0, 1 and 2.
    const std::size_t count = _waits.size();
    bool ended = false;
    for (std::size_t i = 0; i < count; ++i) {
        TaskDetail::PollingWait* wait = _waits[i];
        if (!wait) {
            ended = true;
            continue;
        }
        if (!wait->Check()) continue;
        Remove(*wait);
        ended = true;
        wait->_handle.resume();
    }
    if (!ended) return;
    std::erase(_waits, nullptr);
    for (std::size_t i = 0; i < _waits.size(); ++i) _waits[i]->_index = i;
}

}  // namespace Engine
