#pragma once
#include "engine/routines/Routine.h"

#include <memory>
#include <vector>

namespace Engine {

class Clock;
class RoutineScheduler;

enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    Until
};

// One started routine. `current` is the innermost frame of the chain of nested routines.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* host = nullptr;
    Routine::Handle root;
    Routine::Handle current;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;  // scaled time since start, for WaitKind::Seconds
    std::function<bool()> predicate;
    long long suspendedFrame = 0;
    bool executing = false;
    bool ended = false;
    bool stopRequested = false;
};

// Steps the routines of all hosts once per frame, in start order. The list is walked
// by index because resuming one routine may start another; a routine started during
// the walk waits for the next frame like any other.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& host);
    void Tick();

    int RunningCount() const;
    const Clock& GetClock() const { return _clock; }

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void End(RoutineState& state);
    bool IsDue(const RoutineState& state) const;

    const Clock& _clock;
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

}  // namespace Engine
