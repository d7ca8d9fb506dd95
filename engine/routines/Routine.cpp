/*
 * Suspends a routine by noting in its RoutineState which coroutine to resume and what it waits
 * for, which the scheduler reads later in IsDue. A nested routine shares its parent's state, so
 * the whole chain waits as one.
 */
#include "engine/routines/Routine.h"

#include "engine/core/Errors.h"
#include "engine/loop/Clock.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {
namespace {

RoutineState& Suspend(Routine::Handle h, WaitKind kind) {
    RoutineState& state = *h.promise().state;
    // A nested routine that finishes goes back to its parent without touching current, so the
    // parent's next wait has to point it at the parent again.
    state.current = h;
    state.wait = kind;
    state.suspendedFrame = state.scheduler->GetClock().FrameCount();
    return state;
}

}  // namespace

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    _handle.promise().state = parent.promise().state;
    _handle.promise().parent = parent;
    parent.promise().state->current = _handle;
    return _handle;  // the nested routine's first step runs at once
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, WaitKind::NextFrame); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineState& state = Suspend(h, WaitKind::Seconds);
    state.resumeAt = state.scheduler->GetClock().TimeSinceStart() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineState& state = Suspend(h, WaitKind::Until);
    state.predicate = std::move(predicate);
}

bool RoutineHandle::IsRunning() const { return _state && !_state->ended; }

void RoutineHandle::Reset() const { throw NotSupportedError("a routine cannot be reset"); }

}  // namespace Engine
