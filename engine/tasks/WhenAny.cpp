#include "engine/tasks/WhenAny.h"

#include "engine/core/Errors.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Engine::Tasks {
namespace {

Task<> Watch(Task<> task, TaskCompletionSource<int> first, int index) {
    try {
        co_await std::move(task);
        first.TrySetResult(index);
    } catch (...) {
        first.TrySetException(std::current_exception());
    }
}

// The watchers alone hold the source, so that if they all go without an outcome (their
// waits went away with the runtime) the awaiting task is known never to resume.
Task<int> WatchAll(std::vector<Task<>>& tasks) {
    TaskCompletionSource<int> first;
    for (int i = 0; i < static_cast<int>(tasks.size()); ++i) Watch(std::move(tasks[i]), first, i).Forget();
    return first.GetTask();
}

}  // namespace

Task<int> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) throw ArgumentError("WhenAny needs at least one task", "tasks");
    co_return co_await WatchAll(tasks);
}

}  // namespace Engine::Tasks
