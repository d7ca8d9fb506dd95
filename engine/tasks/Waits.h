#pragma once
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <functional>

// Per-frame waits of the current runtime's task poller (FramePhase::Tasks). Each takes a
// token without immediate cancellation: a token cancelled during the wait is noticed at
// the next poll and ends the wait as cancelled (OperationCanceledError); one cancelled
// before the wait begins ends it at once.
namespace Engine::Tasks {

// Completes at the first poll at which `predicate` holds.
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
// Completes at the first poll at which `predicate` no longer holds.
Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
// Completes at the first poll of a later frame.
Task<> NextFrame(CancellationToken token = {});
// Completes once `seconds` of scaled game time have passed, counted from the next frame:
// while the time scale is 0 the delay stands still.
Task<> Delay(double seconds, CancellationToken token = {});
Task<> DelayMilliseconds(int milliseconds, CancellationToken token = {});

Task<> CompletedTask();
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}

}  // namespace Engine::Tasks
