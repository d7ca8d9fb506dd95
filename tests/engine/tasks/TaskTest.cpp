/*
 * Runs coroutine tasks against an engine whose frames advance by hand: a test starts a wait,
 * changes a flag, token or clock, calls Step() and looks at the task's state. Coroutine bodies
 * append to `calls`, so the order of resumption can be compared as a list. Probed() puts a counter
 * into a coroutine frame, and EndEngine() ends the runtime in mid-test, which together show who
 * destroys a suspended frame and how often. The test at the end stands outside the fixture,
 * because it needs there to be no runtime.
 */
#include "engine/core/Errors.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskPoller.h"
#include "engine/tasks/Waits.h"
#include "engine/tasks/WhenAny.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Engine::CancellationToken;
using Engine::CancellationTokenSource;
using Engine::Task;
namespace Tasks = Engine::Tasks;

namespace {

// Counts its own destructions: a local of a coroutine frame tells when the frame goes.
struct FrameProbe {
    int* destroyed;
    // The pointer is followed whenever the frame dies, so the counter must outlive the frame. A
    // copy of the probe would count a second time, which is why it is built in place.
    ~FrameProbe() { ++*destroyed; }
};

class TaskTest : public TestSupport::EngineFixture {
protected:
    // A frame that counts its destruction in `destroyed` and awaits `wait`.
    template <typename T>
    Task<> Probed(Task<T> wait) {
        FrameProbe probe{&destroyed};
        // `wait` is a by-value parameter and so lives in this frame. Destroying the frame
        // therefore destroys the awaited task too.
        co_await std::move(wait);
    }
    // Two probed frames, the outer awaiting the inner, which waits for what never comes.
    Task<> StuckChain() {
        // The inner call runs up to its suspension before the outer one starts. The result is two
        // probes but a single wait at the bottom of the chain.
        return Probed(Probed(Tasks::WaitUntil([] { return false; })));
    }

    std::vector<std::string> calls;
    int destroyed = 0;
};

}  // namespace

TEST_F(TaskTest, RunsAtOnceUntilItsFirstSuspension) {
    // The captures live in the closure object, not in the coroutine frame, so the lambda has to
    // stay in scope until the coroutine has finished. Naming it `body` ensures that here.
    auto body = [&]() -> Task<> {
        calls.push_back("before wait");
        co_await Tasks::NextFrame();
        calls.push_back("after wait");
    };
    Task<> task = body();
    calls.push_back("returned");
    // "before wait" comes first because the body runs inside the call itself, up to its first
    // co_await.
    EXPECT_EQ(calls, (std::vector<std::string>{"before wait", "returned"}));
    EXPECT_FALSE(task.IsCompleted());
    Step();
    EXPECT_EQ(calls.back(), "after wait");
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskTest, TaskWithoutSuspensionIsCompletedWhenItReturns) {
    auto body = []() -> Task<int> { co_return 42; };
    Task<int> task = body();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTest, ResultOfARunningTaskIsAnError) {
    // No Step() follows, so the task is still pending when Result() is called; it throws instead
    // of waiting.
    Task<> task = Tasks::NextFrame();
    EXPECT_THROW(task.Result(), Engine::InvalidOperationError);
}

TEST_F(TaskTest, FinishedTaskResumesItsAwaiterWithTheValue) {
    auto inner = []() -> Task<int> {
        co_await Tasks::NextFrame();
        co_return 7;
    };
    auto outer = [&]() -> Task<int> {
        int value = co_await inner();
        calls.push_back("resumed with " + std::to_string(value));
        co_return value * 2;
    };
    Task<int> task = outer();
    // One frame is enough for the whole chain: `inner` returns 7, `outer` resumes within the same
    // Step(), records it and returns 7 * 2 = 14.
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"resumed with 7"}));
    EXPECT_EQ(task.Result(), 14);
}

TEST_F(TaskTest, ExceptionReachesTheAwaiter) {
    auto inner = []() -> Task<int> {
        co_await Tasks::NextFrame();
        throw std::runtime_error("broken");
    };
    auto outer = [&]() -> Task<> {
        try {
            co_await inner();
        } catch (const std::runtime_error& e) {
            calls.push_back(e.what());
        }
    };
    Task<> task = outer();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"broken"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The awaiter received the exception, so it counts as observed and must not be logged as well.
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 0);
}

TEST_F(TaskTest, FailedTaskRethrowsFromResult) {
    auto body = []() -> Task<> {
        throw std::runtime_error("bad");
        // Cannot be reached, but without a co_ keyword the lambda would be a plain function and
        // the throw would leave body() directly instead of being kept in the task.
        co_return;
    };
    Task<> task = body();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(TaskTest, CancellationIsNoticedAtTheNextPollOfAWait) {
    CancellationTokenSource source;
    Task<> task = Tasks::WaitUntil([] { return false; }, source.Token());
    Step();
    source.Cancel();
    // Cancel() only marks the token; the wait reads it when it is next polled, in the Step()
    // below.
    EXPECT_FALSE(task.IsCompleted()) << "no immediate cancellation";
    Step();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), Engine::OperationCanceledError);
}

TEST_F(TaskTest, CancellationWinsOverAConditionThatHoldsAtTheSamePoll) {
    CancellationTokenSource source;
    bool flag = false;
    Task<> task = Tasks::WaitUntil([&] { return flag; }, source.Token());
    // Both the condition and the cancellation are set before the one Step(), so a single poll sees
    // them together and has to choose.
    flag = true;
    source.Cancel();
    Step();
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, WaitOnAnAlreadyCancelledTokenEndsAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    // No Step() is needed: the token is looked at when the wait begins, not just at each poll.
    Task<> task = Tasks::Delay(5, source.Token());
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, CancelledAwaiteeEndsItsAwaiterAsCancelled) {
    CancellationTokenSource source;
    auto outer = [&]() -> Task<> {
        // The cancellation leaves through this co_await and skips the rest of the body, so `outer`
        // ends as cancelled too, not as faulted.
        co_await Tasks::WaitUntil([] { return false; }, source.Token());
        calls.push_back("not reached");
    };
    Task<> task = outer();
    source.Cancel();
    Step();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(calls.empty());
}

TEST_F(TaskTest, WaitUntilAndWhileCompleteAtTheFirstPollThatAgrees) {
    int counter = 0;
    Task<> until = Tasks::WaitUntil([&] { return counter >= 3; });
    Task<> whileBelow = Tasks::WaitWhile([&] { return counter < 2; });
    // The counter goes up before each poll: at 1 both waits go on, at 2 WaitWhile ends, at 3
    // WaitUntil ends.
    for (int frame = 1; frame <= 3; ++frame) {
        ++counter;
        Step();
        EXPECT_EQ(whileBelow.IsCompleted(), counter >= 2) << frame;
        EXPECT_EQ(until.IsCompleted(), counter >= 3) << frame;
    }
}

TEST_F(TaskTest, ThrowingConditionEndsTheWaitWithThatError) {
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which is no condition.
    Task<> task = Tasks::WaitUntil([]() -> bool { throw std::logic_error("predicate"); });
    Step();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
}

TEST_F(TaskTest, NextFrameWaitsForALaterFrameEvenWhenBegunInsideAFrame) {
    Task<> inner;
    Runtime().Loop().AddHook(Engine::FramePhase::Update, [&] {
        // The hook runs in each frame's Update. Without the IsValid() check the second frame would
        // replace the task with a new one, and it would again be unfinished after the second
        // Step().
        if (!inner.IsValid()) inner = Tasks::NextFrame();
    });
    Step();
    EXPECT_FALSE(inner.IsCompleted());
    Step();
    EXPECT_TRUE(inner.IsCompleted());
}

TEST_F(TaskTest, WaitBegunDuringAPollIsFirstPolledInTheNextFrame) {
    auto chain = [&]() -> Task<> {
        co_await Tasks::NextFrame();
        calls.push_back("first");
        // The condition already holds, yet the wait still takes a frame of its own. If it were
        // polled in the round that began it, "second" would appear after the first Step().
        co_await Tasks::WaitUntil([] { return true; });
        calls.push_back("second");
    };
    Task<> task = chain();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TaskTest, WaitsArePolledInTheOrderTheyBegan) {
    // `name` is taken by value so that the frame holds its own copy; a reference to the caller's
    // temporary would dangle after the first suspension.
    auto waiter = [&](std::string name) -> Task<> {
        co_await Tasks::NextFrame();
        calls.push_back(name);
    };
    Task<> a = waiter("a"), b = waiter("b"), c = waiter("c");
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TaskTest, DelayCountsScaledTimeFromTheNextFrame) {
    Task<> delay = Tasks::Delay(1.0);
    // 59 frames are too few and the 60th completes the delay, so a scaled second is 60 steps here.
    Step(59);
    EXPECT_FALSE(delay.IsCompleted());
    Step();
    EXPECT_TRUE(delay.IsCompleted());

    Task<> frozen = Tasks::DelayMilliseconds(100);
    Runtime().GetClock().SetTimeScale(0);
    Step(60);
    EXPECT_FALSE(frozen.IsCompleted()) << "scaled time stands still";
    // The 60 frozen frames added nothing to the delay. At 60 frames a second its 100 ms still need
    // 6 frames, which the next Step(6) supplies.
    Runtime().GetClock().SetTimeScale(1);
    Step(6);
    EXPECT_TRUE(frozen.IsCompleted());
}

TEST_F(TaskTest, ZeroDelayEndsInTheNextFrame) {
    Task<> delay = Tasks::Delay(0);
    // Zero is no shortcut to a completed task; the delay still waits for one poll.
    EXPECT_FALSE(delay.IsCompleted());
    Step();
    EXPECT_TRUE(delay.IsCompleted());
}

TEST_F(TaskTest, ForgottenFailureIsLoggedOnce) {
    auto failing = []() -> Task<> {
        co_await Tasks::NextFrame();
        throw std::runtime_error("lost");
    };
    failing().Forget();
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 0);
    // The failure happens in the first frame; the two further frames would show a repeated
    // message.
    Step(3);
    EXPECT_EQ(Log().Count("unobserved task failure: lost"), 1);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 1);
}

TEST_F(TaskTest, FailureOfATaskDroppedWhileRunningIsLoggedOnce) {
    auto failing = []() -> Task<> {
        co_await Tasks::NextFrame();
        throw std::runtime_error("dropped");
    };
    { Task<> dropped = failing(); }
    // The handle went out of scope before the first frame, but that does not stop the coroutine:
    // it still resumes, throws, and has its failure logged.
    Step(2);
    EXPECT_EQ(Log().Count("unobserved task failure: dropped"), 1);
}

TEST_F(TaskTest, FailureNobodyTookIsLoggedWhenTheTaskGoes) {
    auto failing = []() -> Task<> {
        throw std::runtime_error("never awaited");
        co_return;
    };
    { Task<> task = failing(); }
    // Here the failure is already stored when the handle goes, so it is logged at that moment,
    // without a Step().
    EXPECT_EQ(Log().Count("unobserved task failure: never awaited"), 1);
}

TEST_F(TaskTest, ForgottenCancellationIsNotAFailure) {
    CancellationTokenSource source;
    Tasks::WaitUntil([] { return false; }, source.Token()).Forget();
    source.Cancel();
    Step();
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 0);
    // The cancelled wait must also have left the poller, not just stayed quiet.
    EXPECT_EQ(Engine::TaskPoller::Current().PendingCount(), 0);
}

TEST_F(TaskTest, ForgottenTaskFinishesAndGoesOnce) {
    Probed(Tasks::NextFrame()).Forget();
    EXPECT_EQ(destroyed, 0);
    Step();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, FrameThatOutlivesItsCallerIsDestroyedOnceWhenTheRuntimeGoes) {
    StuckChain().Forget();
    Step(2);
    EXPECT_EQ(destroyed, 0);
    EndEngine();
    // Each probe adds one, so 1 would mean a leaked frame and 3 a frame destroyed twice.
    EXPECT_EQ(destroyed, 2) << "both frames of the chain, once each";
}

TEST_F(TaskTest, OwnedTaskStuckOnAWaitIsDestroyedOnceByItsOwnerAfterTheRuntimeGoes) {
    Task<> task = Probed(Tasks::NextFrame());
    EndEngine();
    EXPECT_EQ(destroyed, 0) << "the owner still holds it";
    // Assigning an empty task lets go of the old one, and with it the frame that EndEngine() had
    // left to its owner.
    task = Task<>();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, DestroyingTheAwaiterTearsDownTheAwaitedFrameAndItsWait) {
    Task<> task = StuckChain();
    // Just the innermost wait is registered with the poller; the two frames above it are resumed
    // by the task they await.
    EXPECT_EQ(Engine::TaskPoller::Current().PendingCount(), 1);
    EndEngine();
    task = Task<>();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(TaskTest, CompletionSourceResumesItsAwaitersAtOnce) {
    Engine::TaskCompletionSource<std::string> source;
    auto awaiter = [&](std::string name) -> Task<> {
        std::string value = co_await source.GetTask();
        calls.push_back(name + ":" + value);
    };
    Task<> a = awaiter("a"), b = awaiter("b");
    // Both awaiters run inside this call, with no Step(). The second attempt returns false and
    // leaves the first value in place, as the last check shows.
    EXPECT_TRUE(source.TrySetResult(std::string("done")));
    EXPECT_FALSE(source.TrySetResult(std::string("again")));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:done", "b:done"}));
    EXPECT_EQ(source.GetTask().Result(), "done");
}

TEST_F(TaskTest, CompletionSourceCarriesFailureAndCancellation) {
    Engine::TaskCompletionSource<> failed, canceled;
    Task<> f = failed.GetTask(), c = canceled.GetTask();
    failed.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
    canceled.TrySetCanceled();
    EXPECT_TRUE(f.IsFaulted());
    EXPECT_TRUE(c.IsCanceled());
}

TEST_F(TaskTest, AwaiterOfACompletionSourceNobodyCanCompleteIsDestroyedOnce) {
    {
        // The source is the one thing that could complete the awaiter, so leaving the block must
        // take the forgotten frame with it, while the engine still runs.
        Engine::TaskCompletionSource<> source;
        Probed(source.GetTask()).Forget();
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, WhenAnyGivesTheIndexOfTheFirstToComplete) {
    bool second = false;
    // Neither delay can end within the two frames stepped here, so the result has to be 1, the
    // position of the WaitUntil among the arguments.
    Task<int> any = Tasks::WhenAny(Tasks::Delay(10), Tasks::WaitUntil([&] { return second; }), Tasks::Delay(20));
    Step();
    EXPECT_FALSE(any.IsCompleted());
    second = true;
    Step();
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1);
}

TEST_F(TaskTest, WhenAnyOfAnAlreadyCompletedTaskCompletesAtOnce) {
    Task<int> any = Tasks::WhenAny(Tasks::NextFrame(), Tasks::CompletedTask());
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1);
}

TEST_F(TaskTest, WhenAnyTakesTheFailureOfTheFirstAndDropsTheOthers) {
    auto failAfter = [](int frames, std::string what) -> Task<> {
        // Each round costs one frame, so "first" is thrown in frame 1 and "second" in frame 2;
        // Step(3) covers both.
        for (int i = 0; i < frames; ++i) co_await Tasks::NextFrame();
        throw std::runtime_error(what);
    };
    Task<int> any = Tasks::WhenAny(failAfter(1, "first"), failAfter(2, "second"));
    Step(3);
    EXPECT_THROW(any.Result(), std::runtime_error);
    // The later failure is dropped silently, because WhenAny had taken over that task.
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 0);
}

TEST_F(TaskTest, WhenAnyStillWaitingWhenTheRuntimeGoesIsDestroyed) {
    Probed(Tasks::WhenAny(Tasks::Delay(5), Tasks::Delay(6))).Forget();
    EndEngine();
    EXPECT_EQ(destroyed, 1);
}

TEST(TaskWithoutRuntimeTest, WaitFailsWithoutARuntime) {
    // The call itself does not throw; the error is kept in the returned task and comes out of
    // Result().
    Task<> task = Tasks::NextFrame();
    EXPECT_THROW(task.Result(), Engine::InvalidOperationError);
}
