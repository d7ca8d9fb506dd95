/*
 * Checks a file lock that is taken in the constructor, optionally waiting up to a time limit, and
 * given up by Release. Attempts that fail do not throw here; the state tells a lock held by
 * another from a place where none can be made. All holders live in one process, so separate lock
 * objects must exclude each other there too.
 */
#include "engine/core/FileLock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace Engine {
namespace {

using namespace std::chrono_literals;

TEST(FileLockTest, OneHolderAtATimeAndTheNextTakesItOnceReleased) {
    TestSupport::TempFolder folder;
    const auto file = folder / "sub/lock";  // the folder is made
    FileLock first(file);
    ASSERT_TRUE(first.Held());
    FileLock second(file);
    EXPECT_EQ(second.GetState(), FileLock::State::HeldByAnother);
    // The holder keeps the lock through these 50 ms, so the constructor must come back by itself
    // without it.
    FileLock waited(file, 50ms);
    EXPECT_EQ(waited.GetState(), FileLock::State::HeldByAnother) << "the wait ends at its deadline";
    first.Release();
    FileLock third(file);
    EXPECT_TRUE(third.Held());
}

TEST(FileLockTest, AWaitTakesTheLockWhenTheHolderLetsGoBeforeTheDeadline) {
    TestSupport::TempFolder folder;
    const auto file = folder / "lock";
    FileLock holder(file);
    ASSERT_TRUE(holder.Held());
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        holder.Release();
    });
    // The minute is an upper bound, not the expected wait: the holder lets go after about 100 ms.
    // A waiter that gave up early would fail the check below.
    FileLock waiter(file, 60s);
    release.join();
    EXPECT_TRUE(waiter.Held());
}

TEST(FileLockTest, RemovingTheFileWhileHeldLeavesTheNameFreeForOneNewHolder) {
    TestSupport::TempFolder folder;
    const auto file = folder / "lock";
    FileLock holder(file);
    ASSERT_TRUE(holder.Held());
    // Passing true also deletes the file. The next two locks must meet on one newly made file; if
    // either held on to the deleted one, both could believe they have the lock.
    holder.Release(true);
    EXPECT_FALSE(std::filesystem::exists(file));
    FileLock next(file);
    EXPECT_TRUE(next.Held());
    FileLock another(file);
    EXPECT_EQ(another.GetState(), FileLock::State::HeldByAnother);
}

TEST(FileLockTest, APlaceWhereNoLockFileCanBeMadeIsUnavailable) {
    TestSupport::TempFolder folder;
    std::filesystem::create_directory(folder / "lock");  // a folder where the lock file goes
    EXPECT_EQ(FileLock(folder / "lock", 50ms).GetState(), FileLock::State::Unavailable);
}

}  // namespace
}  // namespace Engine
