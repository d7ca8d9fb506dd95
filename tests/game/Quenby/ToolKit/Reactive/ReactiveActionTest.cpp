/*
 * Drives ReactiveAction and the ReactiveActionExtensions built on it, checking who is called, in
 * what order and for how long. There are two kinds of subscription: plain ones from
 * SubscribeWithoutCancellationToken, and token-bound ones from Rx::Subscribe, which end by handle
 * or by cancellation. An invocation works through the list as it stood at its start. Ending a
 * subscription meanwhile therefore has different effects: a plain observer is still called in that
 * round, while a token-bound one is skipped. The remaining tests cover adapters, derived tokens
 * and what keeps a subscription alive.
 */
#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Quenby/ToolKit/Reactive/ActionReactiveWrapper.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveAction.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveActionExtensions.h"
#include "support/ToolKitFixture.h"

#include <memory>
#include <tuple>

using namespace Quenby::ToolKit;
using Rx = ReactiveActionExtensions;
using Engine::CancellationToken;
using Engine::CancellationTokenSource;

namespace QuenbyTests {
namespace {

class ReactiveActionTest : public ToolKitFixture {
protected:
    // Each test gets a new fixture and so an uncancelled source. As a member it outlives the
    // locals of the test body, including the actions and captured variables that its subscriptions
    // refer to.
    CancellationTokenSource cts;
};

}  // namespace

// Also once every observer, plain and token-bound, has left the list it stood in.
TEST_F(ReactiveActionTest, InvokeWithoutSubscribersDoesNothing) {
    ReactiveAction<int> action;
    action.Invoke(1);
    DisposableStruct plain = action.SubscribeWithoutCancellationToken([&](int) { calls.push_back("plain"); });
    DisposableStruct bound = Rx::Subscribe(
        action, [&](int) { calls.push_back("bound"); }, cts.Token());
    plain.Dispose();
    bound.Dispose();
    // The list has been filled and emptied by now, which is a different state from the untouched
    // one invoked at the top.
    action.Invoke(1);
    action.Invoke(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(action.ObserverCount(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReactiveActionTest, SameCallbackTwiceIsCalledTwiceAndOneDisposeLeavesOne) {
    ReactiveAction<int> action;
    int sum = 0;
    // One Callback object is subscribed twice, so the list holds two equal entries. They must
    // count separately: the sum goes 0 to 2 with both, to 3 with one, and stays at 3 with none.
    Callback<int> add([&](int v) { sum += v; });
    DisposableStruct first = action.SubscribeWithoutCancellationToken(add);
    DisposableStruct second = action.SubscribeWithoutCancellationToken(add);
    action.Invoke(1);
    EXPECT_EQ(sum, 2);
    first.Dispose();
    action.Invoke(1);
    EXPECT_EQ(sum, 3);
    second.Dispose();
    action.Invoke(1);
    EXPECT_EQ(sum, 3);
}

TEST_F(ReactiveActionTest, ObserversAddedDuringAnInvocationJoinFromTheNextOne) {
    ReactiveAction<> action;
    DisposableStruct late;
    DisposableStruct first = action.SubscribeWithoutCancellationToken([&] {
        calls.push_back("first");
        // Subscribes during the first invocation alone. Without the size check the second one
        // would add another observer and overwrite the handle of the one before.
        if (calls.size() == 1) late = action.SubscribeWithoutCancellationToken(Record("late"));
    });
    action.Invoke();
    EXPECT_EQ(calls, (Calls{"first"}));
    // Now the list holds both, so this round adds "first" and "late". The round that added the
    // late observer recorded just "first".
    action.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "first", "late"}));
    first.Dispose();
    late.Dispose();
}

TEST_F(ReactiveActionTest, ThrowingObserverStopsTheInvocation) {
    ReactiveAction<> action;
    DisposableStruct a = action.SubscribeWithoutCancellationToken([] { throw std::runtime_error("observer"); });
    DisposableStruct b = action.SubscribeWithoutCancellationToken(Record("b"));
    // The exception passes through Invoke to its caller, and b, which stands after the throwing
    // observer, is not reached.
    EXPECT_THROW(action.Invoke(), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    // The list survives the exception intact: a can still be taken out, and the next invocation
    // gets through to b.
    a.Dispose();
    action.Invoke();
    EXPECT_EQ(calls, (Calls{"b"}));
    b.Dispose();
}

TEST_F(ReactiveActionTest, SubscribingWithTheNoneTokenLogsAndLastsUntilDisposed) {
    ReactiveAction<> action;
    // A None token can never be cancelled, so the call logs an error but subscribes all the same,
    // and the handle is left as the way to end it.
    DisposableStruct handle = Rx::Subscribe(action, Record("called"), CancellationToken::None());
    EXPECT_EQ(Log().Count("you try subscribe with invalid token"), 1);
    action.Invoke();
    action.Invoke();
    handle.Dispose();
    action.Invoke();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ReactiveActionTest, SubscribingWithACancelledTokenEndsAtOnce) {
    ReactiveAction<int> action;
    // Cancelled before subscribing, so no later cancellation will come to end the subscription.
    // Subscribe has to deal with that itself, and without logging an error.
    cts.Cancel();
    DisposableStruct handle = Rx::Subscribe(
        action, [&](int) { calls.push_back("called"); }, cts.Token());
    action.Invoke(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(action.ObserverCount(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReactiveActionTest, CancellingTheTokenEndsTheSubscription) {
    ReactiveAction<> action;
    // The returned handle is dropped here. That does not end the subscription, which lasts until
    // the token is cancelled.
    Rx::Subscribe(action, Record("called"), cts.Token());
    action.Invoke();
    cts.Cancel();
    action.Invoke();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(action.ObserverCount(), 0);
}

TEST_F(ReactiveActionTest, TokenBoundObserverDisposedDuringAnInvocationIsNotCalledInIt) {
    ReactiveAction<> action;
    // Declared ahead of a so that a's callback can capture it, but assigned after a has
    // subscribed, which places B behind A in the list.
    DisposableStruct b;
    DisposableStruct a = Rx::Subscribe(
        action,
        [&] {
            calls.push_back("A");
            // Runs before B's turn in the same invocation, so B must be skipped although it stood
            // in the list when the invocation began. In the second round this is a repeated
            // disposal and does nothing.
            b.Dispose();
        },
        cts.Token());
    b = Rx::Subscribe(action, Record("B"), cts.Token());
    action.Invoke();
    action.Invoke();
    EXPECT_EQ(calls, (Calls{"A", "A"}));
}

TEST_F(ReactiveActionTest, TokenBoundObserverDisposedInANestedInvocationIsSkippedByTheOuterOneToo) {
    ReactiveAction<int> action;
    DisposableStruct b;
    DisposableStruct a = Rx::Subscribe(
        action,
        [&](int depth) {
            calls.push_back("A" + std::to_string(depth));
            // Nests one level deep: the inner call passes 1, which fails this test and ends the
            // recursion.
            if (depth == 0) action.Invoke(1);
        },
        cts.Token());
    // The callback holds a copy of this pointer, so its use count shows whether anything still
    // keeps the callback alive.
    auto kept = std::make_shared<std::string>("B");
    b = Rx::Subscribe(
        action,
        [&, kept](int depth) {
            b.Dispose();  // its own subscription: what it holds must last until it returns
            calls.push_back(*kept + std::to_string(depth));
        },
        cts.Token());
    // The outer call records A0 and invokes again, giving A1 and then B1, where B ends itself.
    // Back in the outer call B's turn comes, but it is already ended and is skipped. The second
    // outer call gives A0 and A1.
    action.Invoke(0);
    action.Invoke(0);
    EXPECT_EQ(calls, (Calls{"A0", "A1", "B1", "A0", "A1"}));
    EXPECT_EQ(kept.use_count(), 1) << "let go once the invocations ended";
}

TEST_F(ReactiveActionTest, DisposingTakesOutItsOwnEntryWhenAPlainAndATokenBoundOneAreEqual) {
    // Subscribed both plain and token-bound below, so that the list holds two entries with the
    // same callback, one on each side of Y.
    const Callback<> observer = Record("X");
    {
        ReactiveAction<> action;
        DisposableStruct plain = action.SubscribeWithoutCancellationToken(observer);
        DisposableStruct other = action.SubscribeWithoutCancellationToken(Record("Y"));
        DisposableStruct bound = Rx::Subscribe(action, observer, cts.Token());
        // The list is X, Y, X with the plain entry first. Taking out the right one leaves Y, X,
        // while taking out the bound one would leave X, Y.
        plain.Dispose();
        action.Invoke();
        EXPECT_EQ(calls, (Calls{"Y", "X"}));
        bound.Dispose();
        other.Dispose();
    }
    calls.clear();
    ReactiveAction<> action;
    // The same arrangement with the kinds swapped: the token-bound entry now stands first, and it
    // is the one disposed.
    DisposableStruct bound = Rx::Subscribe(action, observer, cts.Token());
    DisposableStruct other = action.SubscribeWithoutCancellationToken(Record("Y"));
    DisposableStruct plain = action.SubscribeWithoutCancellationToken(observer);
    bound.Dispose();
    action.Invoke();
    EXPECT_EQ(calls, (Calls{"Y", "X"}));
    plain.Dispose();
    other.Dispose();
    EXPECT_EQ(action.ObserverCount(), 0);
}

TEST_F(ReactiveActionTest, PlainObserverDisposedDuringAnInvocationIsStillCalledInIt) {
    ReactiveAction<> action;
    DisposableStruct b;
    DisposableStruct a = Rx::Subscribe(
        action,
        [&] {
            calls.push_back("A");
            b.Dispose();
        },
        cts.Token());
    // Plain, unlike the token-bound B of the earlier test. The running invocation already has it
    // in its list and calls it once more after A disposed it, so the first round gives A, B and
    // the second just A.
    b = action.SubscribeWithoutCancellationToken(Record("B"));
    action.Invoke();
    action.Invoke();
    EXPECT_EQ(calls, (Calls{"A", "B", "A"}));
}

TEST_F(ReactiveActionTest, ObserverWhoseOnlyHandleIsDroppedDuringTheInvocationIsSafe) {
    ReactiveAction<> action;
    // Held by pointer so that A's callback can destroy the handle itself and not merely dispose
    // it.
    auto b = std::make_unique<DisposableStruct>();
    DisposableStruct a = Rx::Subscribe(
        action,
        [&] {
            b->Dispose();
            // Destroys the last handle to B while the running invocation still has B's entry ahead
            // of it. That entry must stay valid long enough to be passed over.
            b.reset();
        },
        CancellationToken::None());
    *b = Rx::Subscribe(action, Record("B"), CancellationToken::None());
    // Invoked once only, because A's callback leaves b null and would dereference it on a second
    // run.
    action.Invoke();
    EXPECT_TRUE(calls.empty());
    a.Dispose();
}

TEST_F(ReactiveActionTest, SingleCallObserverThatInvokesAgainIsNotCalledTwice) {
    ReactiveAction<int> action;
    std::vector<int> values;
    Rx::SubscribeForSingleCall(
        action,
        [&](int v) {
            values.push_back(v);
            // The subscription must have ended before its observer runs. Otherwise Invoke(1) would
            // lead to Invoke(2), then Invoke(3), and so on. As it is, the nested call finds no
            // observer and just 1 is recorded.
            action.Invoke(v + 1);
        },
        cts.Token());
    action.Invoke(1);
    action.Invoke(5);
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_EQ(action.ObserverCount(), 0);
}

TEST_F(ReactiveActionTest, UnsubscriberObserverGetsItsOwnHandle) {
    ReactiveAction<> action;
    // Hides the fixture's list of the same name, since a plain count is enough here.
    int calls = 0;
    DisposableStruct handle = Rx::SubscribeWithUnsubscriber(
        action,
        [&](DisposableStruct self) {
            // The observer ends its own subscription through the handle passed to it, in its
            // second call, so the last two of the four invocations do not reach it.
            if (++calls == 2) self.Dispose();
        },
        cts.Token());
    for (int i = 0; i < 4; ++i) action.Invoke();
    EXPECT_EQ(calls, 2);
}

TEST_F(ReactiveActionTest, TupleSubscriptionUnpacksTheValues) {
    ReactiveAction<std::tuple<int, std::string>> action;
    Rx::Subscribe(
        action, [&](int n, std::string s) { calls.push_back(s + std::to_string(n)); }, cts.Token());
    // The tuple's elements become separate arguments, n = 3 and s = "x", which the callback joins
    // to "x3".
    action.Invoke({3, "x"});
    EXPECT_EQ(calls, (Calls{"x3"}));
}

TEST_F(ReactiveActionTest, SubscribeWithoutParametersIgnoresTheValue) {
    ReactiveAction<int> action;
    Rx::SubscribeWithoutParameters(action, Record("tick"), cts.Token());
    action.Invoke(9);
    EXPECT_EQ(calls, (Calls{"tick"}));
}

TEST_F(ReactiveActionTest, FilterIgnoresCallsWhileItsConditionHolds) {
    ReactiveAction<> action;
    bool ignore = true;
    // The condition says when to ignore a call, not when to let it through. It is asked at each
    // call, so changing the captured flag after subscribing takes effect at once.
    auto filter = Rx::FilterCalls(action, [&] { return ignore; });
    DisposableStruct handle = filter.SubscribeWithoutCancellationToken(Record("passed"));
    action.Invoke();
    ignore = false;
    action.Invoke();
    EXPECT_EQ(calls, (Calls{"passed"}));
    // The handle came from the filter, yet disposing it has to take the observer off the
    // underlying action.
    handle.Dispose();
    action.Invoke();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ReactiveActionTest, NonGenericWrapperCallsWithoutTheValue) {
    ReactiveAction<int> action;
    auto plain = Rx::AsNonGeneric(action);
    DisposableStruct handle = plain.SubscribeWithoutCancellationToken(Record("called"));
    action.Invoke(2);
    // Must take out the entry made for the int action, although the callback given to the wrapper
    // takes no argument.
    handle.Dispose();
    action.Invoke(2);
    EXPECT_EQ(calls, (Calls{"called"}));
}

TEST_F(ReactiveActionTest, WrapperAdaptsAnEngineEvent) {
    Engine::Event<> event;
    // The wrapper keeps no list of its own here: subscribing goes through the first function and
    // ending through the second. Both must receive equal callbacks, or Remove would find no match
    // and the final count would not be 0.
    ActionReactiveWrapper<> wrapper([&](const Callback<>& c) { event.Add(c); },
                                    [&](const Callback<>& c) { event.Remove(c); });
    DisposableStruct handle = Rx::Subscribe(wrapper, Record("event"), cts.Token());
    event.Invoke();
    // Cancelling the token has to reach the event through the wrapper's remove function.
    cts.Cancel();
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"event"}));
    EXPECT_EQ(event.Count(), 0);
}

TEST_F(ReactiveActionTest, TokenFromAnActionIsCancelledAtItsNextCallOrWithItsParent) {
    ReactiveAction<int> action;
    CancellationToken byCall = Rx::GetToken(action, cts.Token());
    EXPECT_FALSE(byCall.IsCancellationRequested());
    // Any call of the action cancels the token; the value passed plays no part in this test.
    action.Invoke(1);
    EXPECT_TRUE(byCall.IsCancellationRequested());

    // A new token is needed because the first one is already cancelled. This one sees no call of
    // the action, so its cancellation can come from the parent alone.
    CancellationToken byParent = Rx::GetToken(action, cts.Token());
    cts.Cancel();
    EXPECT_TRUE(byParent.IsCancellationRequested());
}

TEST_F(ReactiveActionTest, CombinedTokenIsCancelledWithAnyOfItsTokens) {
    CancellationTokenSource other;
    CancellationToken combined = Rx::Combine(cts.Token(), other.Token());
    other.Cancel();
    EXPECT_TRUE(combined.IsCancellationRequested());
    EXPECT_THROW(Rx::ThrowIfCancelled(combined), Engine::OperationCanceledError);
    // Cancellation runs one way: the combined token ended with other, but cts is untouched. For a
    // live token ThrowIfCancelled returns true.
    EXPECT_TRUE(Rx::ThrowIfCancelled(cts.Token()));
}

TEST_F(ReactiveActionTest, DisposeAllAndDisposerForAllOfATuple) {
    auto data = std::make_tuple(DisposableStruct::CallBackOnDispose(Record("1")),
                                DisposableStruct::CallBackOnDispose(Record("2")));
    Rx::DisposeAll(data);
    EXPECT_EQ(calls, (Calls{"1", "2"}));
    // The tuple is a temporary, gone after this statement, so the combined disposer must have
    // copied the three handles out of it.
    DisposableStruct all = Rx::GetDisposerForAll(std::make_tuple(DisposableStruct::CallBackOnDispose(Record("3")),
                                                                 DisposableStruct::CallBackOnDispose(Record("4")),
                                                                 DisposableStruct::CallBackOnDispose(Record("5"))));
    all.Dispose();
    EXPECT_EQ(calls, (Calls{"1", "2", "3", "4", "5"}));
}

// The entry in the source's list keeps a token-bound subscription alive: one whose handle is
// dropped and whose token will never be cancelled is no leak.
TEST_F(ReactiveActionTest, ATokenBoundObserverWhoseHandleIsDroppedStaysSubscribedWithoutALeakReport) {
    // Held by pointer so that the test can destroy the source before it reads the log.
    auto action = std::make_unique<ReactiveAction<int>>();
    int sum = 0;
    {
        CancellationTokenSource disposed;
        Rx::Subscribe(
            *action, [&](int v) { sum += v; }, disposed.Token());
        disposed.Dispose();  // not cancelled: its registration lets go of its copy of the handle
    }
    Rx::Subscribe(
        *action, [&](int v) { sum += 10 * v; }, CancellationToken::None());
    action->Invoke(1);
    action->Invoke(1);
    // Each call with 1 adds 1 from the first observer and 10 from the second, so two calls give
    // 22.
    EXPECT_EQ(sum, 22);
    action.reset();  // the subscriptions end with their source
    EXPECT_EQ(Log().CountContaining("memory leak("), 0);
    EXPECT_EQ(ErrorCount(), 1);  // "you try subscribe with invalid token"
}

TEST_F(ReactiveActionTest, SubscriptionsLetGoWhenTheSourceGoes) {
    auto action = std::make_unique<ReactiveAction<>>();
    auto kept = std::make_shared<int>(0);
    Rx::Subscribe(
        *action, [kept] { ++*kept; }, cts.Token());
    DisposableStruct held = Rx::Subscribe(
        *action, [kept] { ++*kept; }, cts.Token());
    // One reference is the local variable and each of the two subscribed callbacks holds another.
    EXPECT_EQ(kept.use_count(), 3);
    action.reset();
    // Both the handle and the token now refer to a subscription whose source is gone. Ending it
    // either way must neither fail nor log an error.
    held.Dispose();
    cts.Cancel();
    // Back to the local reference alone, so neither the handle nor the token's registrations keep
    // a callback alive.
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace QuenbyTests
