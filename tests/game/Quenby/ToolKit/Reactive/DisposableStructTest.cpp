/*
 * Exercises DisposableStruct, a copyable handle that pairs a source item with the id it had when
 * issued, and the factory that lends those items out and takes them back. Disposing a handle runs
 * its item's action once and returns the item for reuse. Handles left over from an earlier use
 * keep the old id and so do nothing. The later tests drop live handles without disposing them and
 * compare the leak reports, which appear while ThreadSafeApplication::isPlaying is true.
 */
#include "game/Quenby/ToolKit/Reactive/DisposableStruct.h"
#include "game/Quenby/ToolKit/Reactive/DisposeCallBack.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveAction.h"
#include "support/ToolKitFixture.h"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

using namespace Quenby::ToolKit;

namespace QuenbyTests {
namespace {

// The leak reports print a callback's method name and target address, so those tests need a named
// member function on an object whose address they can compare.
struct Observer {
    int calls = 0;
    void OnCall() { ++calls; }
};

class DisposableStructTest : public ToolKitFixture {};

}  // namespace

TEST_F(DisposableStructTest, HandleAndItsCopiesEndTheSubscriptionOnce) {
    int calls = 0;
    DisposableStruct handle = DisposableStruct::CallBackOnDispose([&] { ++calls; });
    // Taken while the handle is live, so it carries the same source and id. Ending the
    // subscription through either one has to end it for both.
    DisposableStruct copy = handle;
    handle.Dispose();
    handle.Dispose();
    copy.Dispose();
    EXPECT_EQ(calls, 1);
    // Repeated disposal through handles is silent, unlike a second release made directly through
    // InternalFactory, which logs an error.
    EXPECT_EQ(ErrorCount(), 0);
}

// Not even to a live item whose id is the empty handle's 0.
TEST_F(DisposableStructTest, EmptyHandleDoesNothing) {
    // Gives the next item id 0, the id the empty handle also carries. Comparing ids alone would
    // then take the two for the same.
    InternalFactory::SetNextIdForTests(0);
    DisposableStruct live = DisposableStruct::CallBackOnDispose(Record("live"));
    // Fatal on purpose: if the ids differed, the checks below would pass without having tested the
    // clash.
    ASSERT_EQ(live.SourceInstanceID(), DisposableStruct::Empty.SourceInstanceID());
    DisposableStruct::Empty.Dispose();
    DisposableStruct().Dispose();
    DisposableStruct copy = DisposableStruct::Empty;
    copy.Dispose();
    EXPECT_TRUE(calls.empty());
    // The live item still answers to its own handle, so the empty disposals did not use it up.
    live.Dispose();
    EXPECT_EQ(calls, (Calls{"live"}));
}

TEST_F(DisposableStructTest, StaleHandleStaysInertAfterItsItemIsHandedOutAgain) {
    int first = 0, second = 0;
    DisposableStruct stale = DisposableStruct::CallBackOnDispose([&] { ++first; });
    stale.Dispose();
    DisposableStruct fresh = DisposableStruct::CallBackOnDispose([&] { ++second; });
    // Without reuse the stale handle would point at some other object and the test would prove
    // nothing. With it, both handles hold the same pointer and differ only in id.
    ASSERT_EQ(fresh.Source(), stale.Source()) << "the released item is reused";
    EXPECT_NE(fresh.SourceInstanceID(), stale.SourceInstanceID());
    // Reaches the item that now carries the second callback, but with the id of its first use, so
    // that callback must not run.
    stale.Dispose();
    EXPECT_EQ(second, 0);
    fresh.Dispose();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(DisposableStructTest, ItemsAreHandedOutLastReleasedFirst) {
    DisposableStruct x = DisposableStruct::CallBackOnDispose([] {});
    DisposableStruct y = DisposableStruct::CallBackOnDispose([] {});
    x.Dispose();
    y.Dispose();
    // The free list works as a stack: x was released first and y on top of it, so the next two
    // requests get y and then x.
    DisposableStruct first = DisposableStruct::CallBackOnDispose([] {});
    DisposableStruct second = DisposableStruct::CallBackOnDispose([] {});
    EXPECT_EQ(first.Source(), y.Source());
    EXPECT_EQ(second.Source(), x.Source());
    first.Dispose();
    second.Dispose();
}

TEST_F(DisposableStructTest, ReleasingAnItemTwiceIsRefusedWithAnError) {
    auto item = InternalFactory::Create<DisposeCallBack>();
    item->Dispose();
    // Releases the item directly, without a handle to stop the repeat, so the factory itself has
    // to notice that it is already back.
    InternalFactory::Dispose<DisposeCallBack>(*item);
    EXPECT_EQ(Log().Count("you try dispose already disposed item"), 1);
    // Had the second release put the item on the free list again, these two requests would receive
    // one object and each would overwrite the other's callback.
    auto a = InternalFactory::Create<DisposeCallBack>();
    auto b = InternalFactory::Create<DisposeCallBack>();
    EXPECT_NE(a.Get(), b.Get()) << "an item is never on its free list twice";
    a->Dispose();
    b->Dispose();
}

// Past the largest id the count wraps to the smallest, and on up to 0 without handing out -1.
TEST_F(DisposableStructTest, FreshIdsAreNeverTheReleasedId) {
    std::vector<std::int32_t> ids;
    // Reads the id while the handle is live and then releases the item, so each round draws a
    // fresh id even though the item can be reused.
    auto take = [&ids] {
        DisposableStruct handle = DisposableStruct::CallBackOnDispose([] {});
        ids.push_back(handle.SourceInstanceID());
        handle.Dispose();
    };
    InternalFactory::SetNextIdForTests(INT32_MAX);
    take();
    take();
    // Three rounds from -3 give -3, -2 and 0: the step from -2 passes over -1, which the test name
    // calls the released id.
    InternalFactory::SetNextIdForTests(-3);
    for (int i = 0; i < 3; ++i) take();
    EXPECT_EQ(ids, (std::vector<std::int32_t>{INT32_MAX, INT32_MIN, -3, -2, 0}));
}

TEST_F(DisposableStructTest, DisposerForAllDisposesInArgumentOrderOnce) {
    DisposableStruct a = DisposableStruct::CallBackOnDispose(Record("a"));
    DisposableStruct b = DisposableStruct::CallBackOnDispose(Record("b"));
    DisposableStruct c = DisposableStruct::CallBackOnDispose(Record("c"));
    DisposableStruct all = DisposableStruct::GetDisposerForAll(a, b, c);
    all.Dispose();
    // The group is a one-time item like any other, so its second disposal adds nothing to the
    // recorded a, b, c.
    all.Dispose();
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    // Both arguments are temporaries that are gone after this statement, so the group must hold
    // copies of its own to be able to dispose them later.
    DisposableStruct pair = DisposableStruct::GetDisposerForAll(DisposableStruct::CallBackOnDispose(Record("x")),
                                                                DisposableStruct::CallBackOnDispose(Record("y")));
    pair.Dispose();
    EXPECT_EQ(calls, (Calls{"a", "b", "c", "x", "y"}));
}

TEST_F(DisposableStructTest, CallbackThatDisposesItsOwnHandleRunsOnce) {
    int calls = 0;
    // Declared before it is assigned so that the callback can capture the variable by reference
    // and find its own handle there when it runs.
    DisposableStruct handle;
    handle = DisposableStruct::CallBackOnDispose([&] {
        ++calls;
        // The item must already count as ended when its callback runs. If it stayed live until the
        // callback returned, this call would recurse without end.
        handle.Dispose();
    });
    handle.Dispose();
    EXPECT_EQ(calls, 1);
}

TEST_F(DisposableStructTest, DroppedLiveCallbackItemNeverCallsAndReportsWhilePlaying) {
    Observer observer;
    { DisposableStruct dropped = DisposableStruct::CallBackOnDispose(Callback<>::Bind<&Observer::OnCall>(&observer)); }
    EXPECT_EQ(observer.calls, 0);
    // Compares the whole log, so the report must be the sole message. The doubled braces are fmt's
    // escape for literal ones, so the expected text contains {anonymous}.
    EXPECT_EQ(Log().Texts(),
              (std::vector<std::string>{fmt::format(
                  "DisposeCallBack memory leak( method: &QuenbyTests::{{anonymous}}::Observer::OnCall, target:{}",
                  fmt::ptr(&observer))}));

    Log().Clear();
    // The same kind of drop outside play mode must log nothing. The log was cleared first so that
    // the earlier report is not counted.
    ThreadSafeApplication::isPlaying = false;
    {
        DisposableStruct dropped = DisposableStruct::CallBackOnDispose([] {});
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DisposableStructTest, ReleasedItemsNeverReport) {
    {
        DisposableStruct handle = DisposableStruct::CallBackOnDispose([] {});
        handle.Dispose();
    }
    {
        // A group of two empty handles is still an item in its own right and would be reported if
        // it were dropped undisposed.
        DisposableStruct group = DisposableStruct::GetDisposerForAll(DisposableStruct::Empty, DisposableStruct::Empty);
        group.Dispose();
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DisposableStructTest, DroppedLiveGroupReportsAndDisposesNothing) {
    int calls = 0;
    DisposableStruct inner = DisposableStruct::CallBackOnDispose([&] { ++calls; });
    { DisposableStruct group = DisposableStruct::GetDisposerForAll(inner, DisposableStruct::Empty); }
    EXPECT_EQ(Log().Count("GroupedDispose memory leak"), 1);
    // Dropping a group is not disposing it: its members stay live, and inner still has to be ended
    // by its own handle.
    EXPECT_EQ(calls, 0);
    inner.Dispose();
}

TEST_F(DisposableStructTest, DroppedUnsubscriptionReportsBothCallbacksAndLeavesTheObserverSubscribed) {
    ReactiveAction<> action;
    Observer observer;
    // Built by a lambda called on the spot. Source and action fields name the same method and
    // target because this observer is the sole entry in the action's list.
    const auto expected = [&] {
        // Single braces here, since this text is joined as a plain string and does not pass
        // through fmt as a format.
        const std::string method = "&QuenbyTests::{anonymous}::Observer::OnCall";
        const std::string target = fmt::format("{}", fmt::ptr(&observer));
        return "UnsubscribeOnDispose memory leak( source-method: " + method + ", source-target:" + target +
               " \n  action-method: " + method + ", action-target:" + target + ")";
    }();
    {
        DisposableStruct dropped =
            action.SubscribeWithoutCancellationToken(Callback<>::Bind<&Observer::OnCall>(&observer));
    }
    EXPECT_EQ(Log().Texts(), (std::vector<std::string>{expected}));
    // Shows what the leak means: with the handle gone nothing has unsubscribed the observer, so
    // the action still calls it.
    action.Invoke();
    EXPECT_EQ(observer.calls, 1) << "the callback stays in the list for good";

    Log().Clear();
    ThreadSafeApplication::isPlaying = false;
    {
        DisposableStruct dropped = action.SubscribeWithoutCancellationToken([] {});
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DisposableStructTest, UnsubscriptionLeakReportOfAnEmptySourceListHasEmptySourceFields) {
    ReactiveAction<> action;
    DisposableStruct other = action.SubscribeWithoutCancellationToken([] {});
    auto item = InternalFactory::Create<UnsubscribeOnDispose<>>();
    // A field whose action has no entries, which leaves the report without a source method or
    // target to name.
    auto field = Engine::MakeRef<Field<Action<>>>();
    {
        DisposableStruct dropped(item->Setup(field, Engine::DelegateKey{}));
        // Gives up the test's own reference so that the dropped handle is the last owner.
        // Otherwise the item would outlive the block and its report would come after the check
        // below.
        item.Reset();
    }
    EXPECT_EQ(
        Log().Count(
            "UnsubscribeOnDispose memory leak( source-method: , source-target: \n  action-method: , action-target:)"),
        1);
    other.Dispose();
}

}  // namespace QuenbyTests
