/*
 * Decides when a task frame is destroyed and whether its failure is logged. A frame let go while
 * running is destroyed at once only if it has an awaiter or was abandoned; otherwise it is marked
 * detached and ends itself on completion.
 */
#include "engine/tasks/TaskPromise.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace Engine::TaskDetail {

void PromiseBase::CaptureError() {
    error = std::current_exception();
    try {
        throw;
    } catch (const OperationCanceledError&) {
        canceled = true;
    } catch (...) {}
}

void PromiseBase::ReportIfUnobserved() {
    if (!error || observed || canceled) return;
    observed = true;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("unobserved task failure: {}", e.what());
    } catch (...) {
        Log::Error("unobserved task failure: unknown error");
    }
}

void Release(PromiseBase& promise) {
    if (promise.self.done()) {
        promise.ReportIfUnobserved();
        promise.self.destroy();
    } else if (promise.continuation || promise.abandoned) {
        promise.self.destroy();
    } else {
        promise.detached = true;
    }
}

void Abandon(PromiseBase& innermost) {
    PromiseBase* root = &innermost;
    while (root->awaiter) root = root->awaiter;
    // Destroying the root also destroys the Task objects its frame holds, and Release then takes
    // the inner frames down the same way.
    if (root->detached) root->self.destroy();
    else root->abandoned = true;
}

}  // namespace Engine::TaskDetail
