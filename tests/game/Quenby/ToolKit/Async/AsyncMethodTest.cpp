/*
 * Drives AsyncMethod through its runs with small coroutine bodies and checks the exact order of
 * its invoke, finish, cancel and stop signals. Watch writes the signals into the fixture's shared
 * calls list, Step moves the engine on by frames, and the expectations compare the list in
 * between. Signals caused by Invoke, Cancel or Dispose arrive inside that call, while a body that
 * waits for frames gets on only in Step. The later tests cover the helpers that await or bound a
 * run, and then TokenContainer and CtsContainer by themselves.
 */
#include "engine/core/Errors.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/Waits.h"
#include "game/Quenby/CtsContainer.h"
#include "game/Quenby/ToolKit/Async/AsyncMethod.h"
#include "game/Quenby/ToolKit/Async/AsyncMethodExtensions.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveActionExtensions.h"
#include "support/ToolKitFixture.h"

#include <memory>

using namespace Quenby::ToolKit;
using Engine::Task;
using Rx = ReactiveActionExtensions;
using Am = AsyncMethodExtensions;

namespace QuenbyTests {
namespace {

class AsyncMethodTest : public ToolKitFixture {
protected:
    // Records the four signals of a method.
    void Watch(AsyncMethodBase& method) {
        // The four subscriptions hang on the fixture's own token, so a test can cancel a run or a
        // caller without ending the recording.
        for (auto [action, name] : {std::pair{&method.ObserveInvoke(), "invoke"},
                                    {&method.ObserveFinish(), "finish"},
                                    {&method.ObserveCancel(), "cancel"},
                                    {&method.ObserveStop(), "stop"}})
            Rx::Subscribe(*action, Record(name), watching.Token());
    }
    // A body that registers a cancel callback and ends after `frames` frames. It keeps the
    // registration's handle and disposes it however it ends, as handles must be.
    AsyncMethod<int>::Method FramesBody() {
        // The captured this is read only before the first suspension; after it the loop uses just
        // its parameters, which live in the coroutine frame.
        return [this](int frames, TokenContainer token) -> Task<> {
            // The destructor runs when the loop ends, when an exception leaves it and when the
            // frame is destroyed, so one place covers all these ends.
            struct DisposeAtEnd {
                DisposableStruct handle;
                ~DisposeAtEnd() { handle.Dispose(); }
            } registration{token.Register(Record("cancel callback"))};
            // With frames at 0 the loop is skipped and the body completes without suspending.
            for (int i = 0; i < frames; ++i) co_await Engine::Tasks::NextFrame(token);
        };
    }
    // Also lends its token to waits in tests that are not about cancellation; no test cancels it.
    Engine::CancellationTokenSource watching;
};

}  // namespace

// Cancel needs a run to act on: with none, neither the cancel nor the stop signal fires.
TEST_F(AsyncMethodTest, CancelOnAnIdleMethodFiresNothing) {
    AsyncMethod<int> method(FramesBody());
    Watch(method);
    method.Cancel();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(method.IsRun());
}

TEST_F(AsyncMethodTest, RunThatFinishesStopsWithoutItsCancelCallbacks) {
    AsyncMethod<int> method(FramesBody());
    Watch(method);
    // The body awaits NextFrame twice, so Step(2) brings it to its end, and finish comes before
    // stop.
    method.Invoke(2);
    EXPECT_TRUE(method.IsRun());
    EXPECT_TRUE(method.IsPlaying());
    Step(2);
    EXPECT_EQ(calls, (Calls{"invoke", "finish", "stop"}));
    EXPECT_FALSE(method.IsRun());
    method.Cancel();
    EXPECT_EQ(calls.size(), 3u) << "its cancel callbacks were dropped at the stop";
}

TEST_F(AsyncMethodTest, InvokeWhileRunningCancelsTheRunFirst) {
    AsyncMethod<int> method(FramesBody());
    Watch(method);
    method.Invoke(5);
    method.Invoke(1);
    // The second Invoke tears the first run down before it sends its own signal: the callback
    // registered on the run's token comes first, then cancel, stop and the new invoke.
    EXPECT_EQ(calls, (Calls{"invoke", "cancel callback", "cancel", "stop", "invoke"}));
    // One frame ends the second run. The first, which had five frames to go, must add nothing more
    // to the list.
    Step();
    EXPECT_EQ(calls, (Calls{"invoke", "cancel callback", "cancel", "stop", "invoke", "finish", "stop"}));
    EXPECT_EQ(ErrorCount(), 0) << "the cancelled run ends quietly";
}

// A body that returns a finished task needs no frame, so the run is already over when Invoke
// returns. Code placed after Invoke can't count on a run being in progress.
TEST_F(AsyncMethodTest, BodyThatCompletesAtOnceStopsWithinInvoke) {
    AsyncMethod<> method([](TokenContainer) { return Engine::Tasks::CompletedTask(); });
    Watch(method);
    method.Invoke();
    EXPECT_EQ(calls, (Calls{"invoke", "finish", "stop"}));
    EXPECT_FALSE(method.IsRun());
}

TEST_F(AsyncMethodTest, CancelCancelsTheRunsTokenAndFiresCancelThenStop) {
    Engine::CancellationToken runToken;
    AsyncMethod<> method([&](TokenContainer token) -> Task<> {
        runToken = token;
        // The condition never holds, so only the token can end this wait.
        co_await Engine::Tasks::WaitUntil([] { return false; }, token);
    });
    Watch(method);
    method.Invoke();
    method.Cancel();
    EXPECT_TRUE(runToken.IsCancellationRequested());
    EXPECT_EQ(calls, (Calls{"invoke", "cancel", "stop"}));
    // These frames give the cancelled body time to unwind; its late end must bring no second stop
    // and no logged error.
    Step(2);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(ErrorCount(), 0);
}

// A body that throws fires neither finish nor stop. The method goes on counting as running, and
// here it takes a Cancel to bring the stop signal.
TEST_F(AsyncMethodTest, FailedRunStaysRunningAndIsLoggedOnce) {
    AsyncMethod<> method([](TokenContainer token) -> Task<> {
        co_await Engine::Tasks::NextFrame(token);
        throw std::runtime_error("run failed");
    });
    Watch(method);
    method.Invoke();
    // The body throws when its one-frame wait ends; the count of 1 after two frames shows that the
    // failure isn't reported again.
    Step(2);
    EXPECT_TRUE(method.IsRun());
    EXPECT_EQ(calls, (Calls{"invoke"}));
    EXPECT_EQ(Log().Count("unobserved task failure: run failed"), 1);
    method.Cancel();
    EXPECT_EQ(calls, (Calls{"invoke", "cancel", "stop"}));
}

TEST_F(AsyncMethodTest, ReplacedRunThatIgnoresItsTokenDoesNotStopTheNewRun) {
    // Each run gets a gate of its own. The unique_ptr keeps a source at its address when the
    // vector grows while a task from it is still pending.
    std::vector<std::unique_ptr<Engine::TaskCompletionSource<>>> gates;
    AsyncMethod<> method([&](TokenContainer) {
        gates.push_back(std::make_unique<Engine::TaskCompletionSource<>>());
        return gates.back()->GetTask();
    });
    Watch(method);
    method.Invoke();
    method.Invoke();
    // The first run was cancelled by the second Invoke, but its body never looked at the token and
    // completes only now. A completion has to be matched to its own run, or this one would stop
    // the second.
    gates[0]->TrySetResult();
    EXPECT_TRUE(method.IsRun());
    EXPECT_EQ(calls, (Calls{"invoke", "cancel", "stop", "invoke"}));
    // This gate belongs to the current run, so the method stops within TrySetResult, with no Step.
    gates[1]->TrySetResult();
    EXPECT_FALSE(method.IsRun());
}

TEST_F(AsyncMethodTest, DisposedMethodOnlyLogs) {
    AsyncMethod<int> method(FramesBody());
    Watch(method);
    method.Invoke(3);
    // Disposing during a run ends it with the same signals as a cancel. The second Dispose does
    // nothing, not even log, as the exact list of log texts below shows.
    method.Dispose();
    method.Dispose();
    EXPECT_TRUE(method.IsDisposed());
    EXPECT_EQ(calls, (Calls{"invoke", "cancel callback", "cancel", "stop"}));
    method.Invoke(1);
    method.Cancel();
    EXPECT_EQ(Log().Texts(),
              (std::vector<std::string>{"you try Invoke disposed AsyncMethod", "you try Cancel disposed AsyncMethod"}));
    Step(3);
}

TEST_F(AsyncMethodTest, MethodDestroyedDuringARunLeavesItsBodyHarmless) {
    // Declared before the method so that it outlives it: completing the gate after the reset runs
    // whatever still waits on the task, and that must not reach into the destroyed method.
    Engine::TaskCompletionSource<> gate;
    auto method = std::make_unique<AsyncMethod<>>([&](TokenContainer) { return gate.GetTask(); });
    method->Invoke();
    method.reset();
    gate.TrySetResult();
    EXPECT_EQ(ErrorCount(), 0);
}

// An idle method counts as stopped already, so the wait needs no poll to complete.
TEST_F(AsyncMethodTest, WaitUntilStopOnAnIdleMethodIsCompletedAtOnce) {
    AsyncMethod<int> method(FramesBody());
    Task<> wait = Am::WaitUntilStop(method, watching.Token());
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

// Code that awaits AsyncInvoke resumes later than the stop signal: a two-frame run stops in the
// second frame, and the task completes in the third.
TEST_F(AsyncMethodTest, AsyncInvokeCompletesAtTheNextPollAfterTheStop) {
    AsyncMethod<int> method(FramesBody());
    Task<> run = Am::AsyncInvoke(method, 2, watching.Token());
    Step(2);
    EXPECT_FALSE(method.IsRun());
    EXPECT_FALSE(run.IsCompleted()) << "the stop is noticed at the next poll";
    Step();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(AsyncMethodTest, AsyncInvokeCancelledByTheCallersTokenCancelsTheMethod) {
    AsyncMethod<int> method(FramesBody());
    Watch(method);
    Engine::CancellationTokenSource caller;
    Task<> run = Am::AsyncInvoke(method, 10, caller.Token());
    // The caller's cancel reaches the method at once, with all its signals, but the awaiting task
    // ends as cancelled only at its next poll.
    caller.Cancel();
    EXPECT_EQ(calls, (Calls{"invoke", "cancel callback", "cancel", "stop"}));
    EXPECT_FALSE(run.IsCompleted());
    Step();
    EXPECT_TRUE(run.IsCanceled());
}

// The link between the caller's token and the method lasts for the run the caller started. Were it
// kept past the stop, the late cancel would end a run that someone else began.
TEST_F(AsyncMethodTest, CallersRegistrationEndsAtTheMethodsNextStop) {
    AsyncMethod<int> method(FramesBody());
    Watch(method);
    Engine::CancellationTokenSource caller;
    Am::Invoke(method, 1, caller.Token());
    Step(2);
    method.Invoke(5);
    // Drops the signals of the first run and the second invoke, so an empty list afterwards means
    // that the caller's cancel fired nothing.
    calls.clear();
    caller.Cancel();
    EXPECT_TRUE(calls.empty()) << "the second run is not the caller's";
    EXPECT_TRUE(method.IsRun());
}

TEST_F(AsyncMethodTest, ClampMaxWaitTimeEndsAfterTheDelayWhenTheMethodRunsOn) {
    AsyncMethod<int> method(FramesBody());
    method.Invoke(1000);
    Task<> clamp = Am::ClampMaxWaitTime(method, 0.5f, watching.Token());
    // The checks bracket the half second: still pending after 29 frames, complete after 31. At 60
    // frames a second it would end at frame 30, where a sum of rounded float steps can fall on
    // either side.
    Step(29);
    EXPECT_FALSE(clamp.IsCompleted());
    Step(2);
    EXPECT_TRUE(clamp.IsCompletedSuccessfully());
    // The clamp limits how long one waits, not how long the method runs.
    EXPECT_TRUE(method.IsRun());
}

TEST_F(AsyncMethodTest, Invoke2ReturnsTheMethodAndChecksReadTheToken) {
    AsyncMethod<int> method(FramesBody());
    EXPECT_EQ(&Am::Invoke2(method, 1), &method);
    EXPECT_TRUE(method.IsRun());
    Engine::CancellationTokenSource cts;
    EXPECT_TRUE(Am::IsNotCancelled(cts.Token()));
    // Gives true for a live token and throws for a cancelled one, so it can stand in a condition.
    EXPECT_TRUE(Am::ThrowIfCancelled(TokenContainer(cts.Token())));
    cts.Cancel();
    EXPECT_FALSE(Am::IsNotCancelled(cts.Token()));
    EXPECT_THROW(Am::ThrowIfCancelled(TokenContainer(cts.Token())), Engine::OperationCanceledError);
}

TEST_F(AsyncMethodTest, TokenContainerWithoutHolderRegistersOnTheToken) {
    Engine::CancellationTokenSource cts;
    TokenContainer container = cts.Token();
    // Two callbacks on one token have separate handles: disposing one before the cancel silences
    // that one alone. Disposing the other after its callback has fired is allowed too.
    DisposableStruct kept = container.Register(Record("kept"));
    DisposableStruct undone = container.Register(Record("undone"));
    undone.Dispose();
    cts.Cancel();
    EXPECT_EQ(calls, (Calls{"kept"}));
    kept.Dispose();
}

TEST_F(AsyncMethodTest, CtsContainerResetReplacesTheSourceOverTheSameParents) {
    Engine::CancellationTokenSource parent;
    Quenby::CtsContainer container(parent.Token());
    // Taken before the Reset, this token stays with the old source, which Reset cancels. Code that
    // wants to follow the container must ask it for a token again.
    auto first = container.Token();
    container.Reset();
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(container.IsCanceled());
    // The new source is linked to the parent just as the old one was, so the parent's cancel still
    // arrives.
    parent.Cancel();
    EXPECT_TRUE(container.IsCanceled());
}

// With an empty list of parents there is nothing to link to, yet the container still has a token
// that its own Cancel can trip.
TEST_F(AsyncMethodTest, CtsContainerWithNoParentsIsPlain) {
    Quenby::CtsContainer container(std::vector<Engine::CancellationToken>{});
    EXPECT_TRUE(container.Token().CanBeCanceled());
    container.Cancel();
    EXPECT_TRUE(container.IsCanceled());
}

// Dispose cancels the tokens already handed out, so work that holds one ends. Later calls to
// Cancel and Reset change nothing and leave one log line each, while a repeated Dispose is silent.
TEST_F(AsyncMethodTest, DisposedCtsContainerIsCancelledAndOnlyLogs) {
    Quenby::CtsContainer container;
    auto token = container.Token();
    container.Dispose();
    container.Dispose();
    EXPECT_TRUE(token.IsCancellationRequested());
    container.Cancel();
    container.Reset();
    EXPECT_EQ(Log().Texts(), (std::vector<std::string>{"you try Cancel disposed CtsContainer",
                                                       "you try Reset disposed CtsContainer"}));
}

}  // namespace QuenbyTests
