#pragma once
#include <coroutine>
#include <exception>

namespace Engine::TaskDetail {

// What every task frame knows about itself, whatever its result type. A frame is owned by
// its Task object until that lets go of it while it is still running; then it is detached
// and destroys itself when it completes.
struct PromiseBase {
    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;  // the awaiting coroutine, resumed at completion
    PromiseBase* awaiter = nullptr;        // its frame when it is a task: chains are walked to their root
    std::exception_ptr error;
    bool canceled = false;   // `error` is an OperationCanceledError
    bool observed = false;   // someone took the outcome, or it was reported
    bool detached = false;   // nobody owns the frame
    bool abandoned = false;  // can never resume: destroyed when its owner lets go

    void CaptureError();
    // Writes a failure nobody took to the error log, once. Cancellations are not failures.
    void ReportIfUnobserved();
};

// Called by a Task object giving up its frame: destroys it when done (reporting a failure
// nobody took), when it is torn down with its awaiter, or when it can never resume;
// otherwise leaves it running, detached.
void Release(PromiseBase& promise);

// The chain that ends in `innermost` can never resume (its wait went away with the
// runtime, or nobody can complete what it waits for): a detached root is destroyed at once,
// an owned one when its owner lets go.
void Abandon(PromiseBase& innermost);

}  // namespace Engine::TaskDetail
