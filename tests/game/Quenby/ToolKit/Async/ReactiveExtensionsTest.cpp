/*
 * Tests the awaitable waits and the time-limited subscriptions on reactive actions and properties.
 * A call is noted the moment it happens, but the tasks here complete only at the next poll, which
 * Step brings about. The tests therefore put calls, cancels and steps in a chosen order, and check
 * both the task's state and that no observer is left on the action.
 */
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Quenby/ToolKit/Async/AsyncMethod.h"
#include "game/Quenby/ToolKit/Async/EventAwaiter.h"
#include "game/Quenby/ToolKit/Async/ReactiveExtensions.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveAction.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveProperty.h"
#include "support/ToolKitFixture.h"

using namespace Quenby::ToolKit;
using Engine::Task;
using RxAsync = ReactiveExtensions;

namespace QuenbyTests {
namespace {

class ReactiveExtensionsTest : public ToolKitFixture {
protected:
    // Plays the caller: its token goes to the waits and subscriptions, and cancelling it ends them
    // early.
    Engine::CancellationTokenSource cts;
};

}  // namespace

TEST_F(ReactiveExtensionsTest, WaitCallCompletesOnlyForACallAfterItSubscribed) {
    ReactiveAction<> action;
    // This call comes before the wait subscribes and must not count, since an action keeps no past
    // calls for later observers.
    action.Invoke();
    Task<> wait = RxAsync::AsyncWaitCall(action, cts.Token());
    Step();
    EXPECT_FALSE(wait.IsCompleted());
    action.Invoke();
    EXPECT_FALSE(wait.IsCompleted()) << "noticed at the next poll";
    Step();
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    // A finished wait has to take its observer off again, or each wait would leave one more on the
    // action.
    EXPECT_EQ(action.ObserverCount(), 0);
}

TEST_F(ReactiveExtensionsTest, IgnoreCallsUntilYieldsTheFirstValueThatMeetsTheCondition) {
    ReactiveAction<int> action;
    Task<int> wait = RxAsync::AsyncIgnoreCallsUntil<int>(
        action, [](const int& v) { return v > 2; }, cts.Token());
    // All three calls come before the poll: 1 fails the condition, 5 is kept, and 7 must not
    // replace it.
    for (int v : {1, 5, 7}) action.Invoke(v);
    Step();
    EXPECT_EQ(wait.Result(), 5);

    // The While form turns the condition round: 3 is below 10 and is ignored, and 12, the first
    // value to fail it, is the result.
    Task<int> whileSmall = RxAsync::AsyncIgnoreCallsWhile<int>(
        action, [](const int& v) { return v < 10; }, cts.Token());
    action.Invoke(3);
    action.Invoke(12);
    Step();
    EXPECT_EQ(whileSmall.Result(), 12);
}

TEST_F(ReactiveExtensionsTest, CancelledWaitEndsAsCancelledAndUnsubscribes) {
    ReactiveAction<int> action;
    Task<int> wait = RxAsync::AsyncWaitCall<int>(action, cts.Token());
    cts.Cancel();
    Step();
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_EQ(action.ObserverCount(), 0);
    // A cancelled wait is an ordinary end and must not show up as an error in the log.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReactiveExtensionsTest, WaitValueOnAPropertyThatHoldsItIsCompletedAtOnce) {
    ReactiveProperty<int> property(4);
    // The value already held is compared first, so no assignment and no poll is needed.
    EXPECT_TRUE(RxAsync::WaitValue(property, 4, cts.Token()).IsCompletedSuccessfully());
    Task<> later = RxAsync::WaitValue(property, 6, cts.Token());
    property.SetValue(5);
    Step();
    EXPECT_FALSE(later.IsCompleted());
    // Both assignments fall between two polls. A wait that only compared the value at the poll
    // would see 7 and miss the 6.
    property.SetValue(6);
    property.SetValue(7);
    Step();
    EXPECT_TRUE(later.IsCompletedSuccessfully()) << "the assignment counts, not the value at the poll";
}

TEST_F(ReactiveExtensionsTest, EventAwaiterKeepsTheFirstValue) {
    ReactiveAction<int> action;
    EventAwaiter<int> awaiter;
    // The awaiter itself acts as the observer. No token bounds this subscription, so the handle
    // has to be disposed by hand.
    DisposableStruct handle = action.SubscribeWithoutCancellationToken(awaiter);
    Task<int> wait = awaiter.WaitCall(cts.Token());
    action.Invoke(3);
    action.Invoke(5);
    Step();
    EXPECT_EQ(wait.Result(), 3);
    handle.Dispose();
}

TEST_F(ReactiveExtensionsTest, ParameterlessEventAwaiterServesAsAnEventHandler) {
    Engine::Event<> event;
    EventAwaiter<> awaiter;
    // Add and Remove each convert the awaiter to a handler anew, so Remove finds the entry only if
    // two conversions of the same awaiter compare equal.
    event.Add(awaiter);
    Task<> wait = awaiter.WaitCall(cts.Token());
    Step();
    EXPECT_FALSE(wait.IsCompleted());
    event.Invoke();
    EXPECT_TRUE(awaiter.IsInvoked());
    Step();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(event.Remove(awaiter)) << "conversions of one awaiter are equal";
}

TEST_F(ReactiveExtensionsTest, SubscribeUntilLastsUntilTheConditionHoldsAtAPoll) {
    ReactiveAction<> action;
    bool done = false;
    Task<> task = RxAsync::AsyncSubscribeUntil(
        action, Record("call"), [&] { return done; }, cts.Token());
    action.Invoke();
    // The condition is looked at only in a poll, so the call right after this line is still
    // delivered. The third call, after the Step, is not, which makes two in all.
    done = true;
    action.Invoke();
    Step();
    action.Invoke();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(ReactiveExtensionsTest, SubscribeWhilePlayingEndsWhenTheMethodStops) {
    ReactiveAction<int> action;
    // This body never ends by itself, so the method plays until Cancel.
    AsyncMethod<> method([](TokenContainer token) { return Engine::Tasks::WaitUntil([] { return false; }, token); });
    method.Invoke();
    RxAsync::SubscribeWhilePlaying(
        action, [&](int) { calls.push_back("call"); }, method, cts.Token());
    Step();
    action.Invoke(1);
    method.Cancel();
    // The subscription learns of the stop at a poll; the second call comes after that and goes
    // unheard.
    Step();
    action.Invoke(2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ReactiveExtensionsTest, CancelledSubscribeWhileEndsAsCancelledAndUnsubscribes) {
    ReactiveAction<> action;
    Task<> task = RxAsync::AsyncSubscribeWhile(
        action, Record("call"), [] { return true; }, cts.Token());
    cts.Cancel();
    // Invoked after the cancel but before a poll: nothing is recorded, so the subscription ends
    // with the cancel itself, while the task shows as cancelled only after the Step.
    action.Invoke();
    Step();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(action.ObserverCount(), 0);
}

// There is no Step in this test: unlike the polled forms, the subscription ends inside the stop
// action's call, and the observer on the stop action goes too.
TEST_F(ReactiveExtensionsTest, SubscribeUntilCallEndsAtTheAwaitedCall) {
    ReactiveAction<> action, stop;
    RxAsync::SubscribeUntilCall(action, Record("call"), stop, cts.Token());
    action.Invoke();
    stop.Invoke();
    action.Invoke();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(stop.ObserverCount(), 0);
}

TEST_F(ReactiveExtensionsTest, WaitsStillPendingWhenTheRuntimeGoesLeaveNothingBehind) {
    ReactiveAction<int> action;
    RxAsync::AsyncWaitCall<int>(action, cts.Token()).Forget();
    RxAsync::SubscribeWhile(
        action, [](int) {}, [] { return true; }, cts.Token());
    // The runtime goes away while both waits are pending. Their subscriptions must go with them,
    // and the cancel that follows must find nothing left to resume.
    EndEngine();
    cts.Cancel();
    EXPECT_EQ(action.ObserverCount(), 0);
}

}  // namespace QuenbyTests
