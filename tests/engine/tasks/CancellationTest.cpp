/*
 * Tests cancellation through sources, which cancel, and tokens, which report it and take
 * callbacks. A token stays cancellable while some source can still cancel it, and a token already
 * cancelled stays so for good. Linked sources add parents, whose cancellation reaches the linked
 * source but does not travel back up. Callbacks that can no longer run must be let go, which
 * shared_ptr use counts reveal.
 */
#include "engine/core/Errors.h"
#include "engine/tasks/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::CancellationToken;
using Engine::CancellationTokenSource;

TEST(CancellationTest, NoneTokenCanNeverBeCancelledAndKeepsNoCallback) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    auto kept = std::make_shared<int>(0);
    none.Register([kept] { ++*kept; });
    // The lambda held a copy of kept, so a count of 1 means that Register stored nothing and the
    // copy is already destroyed.
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
}

TEST(CancellationTest, CancelRunsCallbacksLatestFirstAndOnlyOnce) {
    CancellationTokenSource source;
    std::vector<std::string> calls;
    source.Token().Register([&] { calls.push_back("first"); });
    source.Token().Register([&] { calls.push_back("second"); });
    EXPECT_TRUE(source.Token().CanBeCanceled());
    source.Cancel();
    // A second Cancel must change nothing; if it ran the callbacks again, each name would be
    // listed twice.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(source.Token().IsCancellationRequested());
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), Engine::OperationCanceledError);
}

TEST(CancellationTest, RegisteringOnACancelledTokenRunsBeforeReturning) {
    CancellationTokenSource source;
    source.Cancel();
    bool ran = false;
    // The source is already cancelled, so no later Cancel would run this callback. Register has to
    // call it itself, before it returns.
    source.Token().Register([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(CancellationTest, DisposedRegistrationNeverRuns) {
    CancellationTokenSource source;
    int calls = 0;
    auto registration = source.Token().Register([&] { ++calls; });
    registration.Dispose();
    // Disposing twice is allowed, and the second call has no effect.
    registration.Dispose();
    source.Cancel();
    EXPECT_EQ(calls, 0);
}

TEST(CancellationTest, RegistrationDisposedByAnEarlierCallbackDoesNotRun) {
    CancellationTokenSource source;
    bool laterRan = false;
    // Runs second (latest first): disposed by the callback registered after it.
    auto victim = source.Token().Register([&] { laterRan = true; });
    // Registered last, so it runs first and disposes of victim while Cancel is still under way.
    // Cancel must therefore respect a disposal made between two callbacks.
    source.Token().Register([&] { victim.Dispose(); });
    source.Cancel();
    EXPECT_FALSE(laterRan);
}

TEST(CancellationTest, DroppingARegistrationWithoutDisposeKeepsTheCallback) {
    CancellationTokenSource source;
    bool ran = false;
    {
        // The handle goes out of scope without Dispose, and its destructor must not remove the
        // callback. Code that wants the callback gone has to call Dispose.
        auto dropped = source.Token().Register([&] { ran = true; });
    }
    source.Cancel();
    EXPECT_TRUE(ran);
}

TEST(CancellationTest, TokenWhoseSourcesAreAllGoneCanNeverBeCancelled) {
    CancellationToken token;
    auto kept = std::make_shared<int>(0);
    {
        CancellationTokenSource source;
        // Both handles end with this block, while the token declared outside lives on with no
        // source left to cancel it.
        CancellationTokenSource copy = source;
        token = source.Token();
        token.Register([kept] { ++*kept; });
        // One reference is kept itself and the other is the copy inside the stored callback.
        EXPECT_EQ(kept.use_count(), 2);
    }
    EXPECT_FALSE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_EQ(kept.use_count(), 1) << "the callback can never run and is let go";
    // A callback registered after the sources are gone is dropped as well, so the count stays at
    // 1.
    token.Register([kept] { ++*kept; });
    EXPECT_EQ(kept.use_count(), 1);
}

TEST(CancellationTest, CancelledTokenStaysCancelledAfterItsSourcesAreGone) {
    CancellationToken token;
    {
        CancellationTokenSource source;
        token = source.Token();
        source.Cancel();
    }
    EXPECT_TRUE(token.IsCancellationRequested());
    // Losing the sources does not turn this false, unlike in the test above, because here the
    // cancellation has already happened.
    EXPECT_TRUE(token.CanBeCanceled());
}

TEST(CancellationTest, DisposedSourceCanNoLongerCancel) {
    CancellationTokenSource source;
    bool ran = false;
    source.Token().Register([&] { ran = true; });
    source.Dispose();
    // After Dispose this call must neither throw nor run the callback.
    source.Cancel();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(source.Token().CanBeCanceled());
}

TEST(CancellationTest, ThrowingCallbackDoesNotStopTheOthers) {
    CancellationTokenSource source;
    bool otherRan = false;
    source.Token().Register([&] { otherRan = true; });
    // Registered last, so it throws before the other callback has had its turn. Cancel must still
    // run the other one and only then let the exception out.
    source.Token().Register([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_TRUE(otherRan);
}

TEST(LinkedCancellationTest, CancelledWhenAnyParentIs) {
    // Each round builds new sources and cancels just one parent, first a and then b, so either
    // alone must be enough.
    for (int which = 0; which < 2; ++which) {
        CancellationTokenSource a, b;
        auto linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
        bool ran = false;
        linked.Token().Register([&] { ran = true; });
        (which == 0 ? a : b).Cancel();
        EXPECT_TRUE(linked.IsCancellationRequested()) << which;
        EXPECT_TRUE(ran) << which;
    }
}

TEST(LinkedCancellationTest, CancellingTheLinkedSourceLeavesParentsAlone) {
    CancellationTokenSource parent;
    auto linked = CancellationTokenSource::CreateLinked({parent.Token()});
    linked.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(parent.IsCancellationRequested());
}

TEST(LinkedCancellationTest, LinkedToAnAlreadyCancelledTokenIsCancelledAtOnce) {
    CancellationTokenSource parent;
    parent.Cancel();
    // A None token is accepted among the parents and does not hide the cancelled one beside it.
    auto linked = CancellationTokenSource::CreateLinked({CancellationToken::None(), parent.Token()});
    EXPECT_TRUE(linked.IsCancellationRequested());
}

TEST(LinkedCancellationTest, TokenStaysCancellableThroughItsParentAfterTheHandleIsGone) {
    CancellationTokenSource parent;
    // The linked source is a temporary that ends with this statement. The token still follows the
    // parent, which is alive and can cancel it.
    CancellationToken token = CancellationTokenSource::CreateLinked({parent.Token()}).Token();
    EXPECT_TRUE(token.CanBeCanceled());
    parent.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(LinkedCancellationTest, LinkedOnlyToTheNoneTokenEndsWithItsHandle) {
    // The temporary source ends here too, but its only parent can never cancel, so nothing is left
    // that could.
    CancellationToken token = CancellationTokenSource::CreateLinked({CancellationToken::None()}).Token();
    EXPECT_FALSE(token.CanBeCanceled());
}

TEST(LinkedCancellationTest, ParentSourcesGoneMakesTheOrphanedLinkedTokenUncancellable) {
    CancellationToken token;
    {
        CancellationTokenSource parent;
        // The linked source ends with this statement and the parent with the block, which leaves
        // the token without anything to cancel it.
        token = CancellationTokenSource::CreateLinked({parent.Token()}).Token();
    }
    EXPECT_FALSE(token.CanBeCanceled());
}

TEST(LinkedCancellationTest, DisposedLinkedSourceIgnoresItsParents) {
    CancellationTokenSource parent;
    auto linked = CancellationTokenSource::CreateLinked({parent.Token()});
    bool ran = false;
    linked.Token().Register([&] { ran = true; });
    // Dispose cuts the tie to the parent, so the later cancel neither runs the callback nor marks
    // the linked source as cancelled.
    linked.Dispose();
    parent.Cancel();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(linked.IsCancellationRequested());
}
