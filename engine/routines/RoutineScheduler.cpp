/*
 * Steps started coroutines and destroys each one when it finishes or is stopped. Start runs the
 * first step itself, and Tick later resumes those that IsDue lets through; both go through Resume,
 * which calls End when the step was the last or a stop was asked for. End frees the coroutine at
 * once, but the list entry stays until Tick clears it out.
 */
#include "engine/routines/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/loop/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : _routines)
        if (!state->ended) End(*state);
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->host = &host;
    state->root = routine.Release();
    if (!state->root) {
        state->ended = true;
        return RoutineHandle(state);
    }
    state->root.promise().state = state.get();
    state->current = state->root;
    // Counted and listed before the first step runs, because that step may call StopAll, which
    // needs both to find this routine, or may finish and have End take the count back.
    ++host._routineCount;
    _routines.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    RoutineState* state = handle.State();
    if (!state || state->ended || state->scheduler != this) return;
    // A coroutine may only be destroyed while suspended, so a routine that stops itself is flagged
    // here and ended by Resume.
    if (state->executing) state->stopRequested = true;  // the running step goes on to its next wait
    else End(*state);
}

void RoutineScheduler::StopAll(const Component& host) {
    for (size_t i = 0; i < _routines.size() && host._routineCount > 0; ++i) {
        RoutineState& state = *_routines[i];
        if (state.ended || state.host != &host) continue;
        if (state.executing) state.stopRequested = true;
        else End(state);
    }
}

void RoutineScheduler::End(RoutineState& state) {
    // Set before the coroutine is destroyed, so that a Stop from a destructor in its frame returns
    // early.
    state.ended = true;
    state.predicate = nullptr;
    if (state.root) {
        state.root.destroy();  // destroys the nested routines it awaits too
        state.root = {};
        state.current = {};
    }
    if (state.host) {
        --state.host->_routineCount;
        state.host = nullptr;
    }
}

bool RoutineScheduler::IsDue(const RoutineState& state) const {
    // Suspended in frame 7, a routine is due in frame 8 at the earliest, even after
    // WaitSeconds{0}.
    if (state.suspendedFrame >= _clock.FrameCount()) return false;  // never twice in one frame
    switch (state.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return _clock.TimeSinceStart() >= state.resumeAt;
        case WaitKind::Until: return state.predicate && state.predicate();
        case WaitKind::None: return true;
    }
    return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    state->wait = WaitKind::None;
    state->predicate = nullptr;
    state->executing = true;
    try {
        state->current.resume();
    } catch (...) {
        // resume() itself does not throw: errors are kept in the promise
    }
    state->executing = false;
    if (state->root.done()) {
        // Read before End destroys the promise. A nested routine's error gets here if no routine
        // awaiting it catches it.
        if (auto error = state->root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error("routine failed: {}", e.what());
            } catch (...) {
                Log::Error("routine failed");
            }
        }
        End(*state);
    } else if (state->stopRequested) {
        End(*state);
    }
}

void RoutineScheduler::Tick() {
    for (size_t i = 0; i < _routines.size(); ++i) {
        std::shared_ptr<RoutineState> state = _routines[i];  // the list may grow while it runs
        if (state->ended || !IsDue(*state)) continue;
        Resume(state);
    }
    // Erasing waits until the walk is over, since it shifts the indexes.
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const auto& s) { return s->ended; }),
                    _routines.end());
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return !s->ended; }));
}

}  // namespace Engine
