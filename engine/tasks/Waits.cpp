/*
 * Builds the per-frame waits as small coroutines, each suspended on an awaiter that the task
 * poller checks. The condition is not tested before suspending, so a predicate that already holds
 * still waits for a poll. Parameters are taken by value, so the coroutine frame owns them for as
 * long as it waits.
 */
#include "engine/tasks/Waits.h"

#include "engine/loop/Clock.h"
#include "engine/tasks/TaskPoller.h"

namespace Engine::Tasks {
namespace {

class ConditionWait final : public TaskDetail::PollingWait {
public:
    ConditionWait(std::function<bool()> predicate, bool until, CancellationToken token)
        : PollingWait(TaskPoller::Current(), std::move(token)), _predicate(std::move(predicate)), _until(until) {}

private:
    // With _until false, a predicate returning false ends the wait, which is how WaitWhile shares
    // this class.
    bool IsDone() override { return _predicate() == _until; }
    std::function<bool()> _predicate;
    bool _until;
};

// Begins counting at the first frame after the one it began in.
class FrameWait : public TaskDetail::PollingWait {
public:
    explicit FrameWait(CancellationToken token) : FrameWait(TaskPoller::Current(), std::move(token)) {}

protected:
    FrameWait(TaskPoller& poller, CancellationToken token)
        : PollingWait(poller, std::move(token)), _clock(poller.GetClock()), _startFrame(_clock.FrameCount()) {}
    // A wait begun in frame 10 ahead of the poll is still asked in frame 10; the strict comparison
    // holds it until 11.
    bool IsDone() override { return _clock.FrameCount() > _startFrame; }
    const Clock& _clock;

private:
    long long _startFrame;
};

class DelayWait final : public FrameWait {
public:
    DelayWait(double seconds, CancellationToken token) : DelayWait(TaskPoller::Current(), seconds, std::move(token)) {}

private:
    DelayWait(TaskPoller& poller, double seconds, CancellationToken token)
        : FrameWait(poller, std::move(token)), _endTime(poller.GetClock().TimeSinceStart() + seconds) {}
    // A delay of 0 still lasts until a later frame; one of 0.5 begun at 12.0 ends at the first
    // poll at or after 12.5.
    bool IsDone() override { return FrameWait::IsDone() && _clock.TimeSinceStart() >= _endTime; }
    double _endTime;  // scaled seconds since start
};

}  // namespace

Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    co_await ConditionWait(std::move(predicate), true, std::move(token));
}

Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    co_await ConditionWait(std::move(predicate), false, std::move(token));
}

Task<> NextFrame(CancellationToken token) { co_await FrameWait(std::move(token)); }

Task<> Delay(double seconds, CancellationToken token) { co_await DelayWait(seconds, std::move(token)); }

Task<> DelayMilliseconds(int milliseconds, CancellationToken token) {
    // The floating divisor keeps fractions: 250 gives 0.25, where integer division would give 0.
    return Delay(milliseconds / 1000.0, std::move(token));
}

Task<> CompletedTask() { co_return; }

}  // namespace Engine::Tasks
