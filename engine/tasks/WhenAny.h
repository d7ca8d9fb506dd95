#pragma once
#include "engine/tasks/Task.h"

#include <vector>

namespace Engine::Tasks {

// Completes when the first of `tasks` completes, with its index; a failure or cancellation
// of that first one becomes this task's. The others go on running; their outcomes are
// taken here and dropped. Fails with ArgumentError for an empty list.
Task<int> WhenAny(std::vector<Task<>> tasks);

template <typename... Tasks>
Task<int> WhenAny(Task<>&& first, Tasks&&... rest) {
    std::vector<Task<>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAny(std::move(tasks));
}

}  // namespace Engine::Tasks
