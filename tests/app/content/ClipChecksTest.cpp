/*
 * This test holds one clip's keeping step open while a second clip goes through a ClipChecks
 * limited to one core. Each Add() takes a check step and a keeping step and returns a future for
 * the result. An atomic flag plays the slow disk, and an atomic counter records the done
 * callbacks.
 */
#include "app/content/ClipChecks.h"
#include "support/WallClockWait.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ContentTests {
namespace {

using App::Content::CheckedClip;
using App::Content::ClipChecks;

// A clip that waits on the disk holds no core: with one core, the next clip is checked
// while the first one's keeping step is still waiting.
TEST(ClipChecksTest, AClipWaitingOnTheDiskLeavesItsCoreToTheNextCheck) {
    // Both atomics are declared before checks, so they outlive it; its callbacks hold them by
    // reference.
    std::atomic<bool> diskFree{false};
    std::atomic<int> finished{0};
    ClipChecks checks(1, [&] { ++finished; });
    auto named = [](const char* sha256) {
        return [sha256](Engine::ClipProbe::Prober&) {
            CheckedClip checked;
            checked.sha256 = sha256;
            return checked;
        };
    };
    std::future<CheckedClip> first =
        checks.Add(named("first"), [&](CheckedClip&) { TestSupport::WaitFor([&] { return diskFree.load(); }, 20); });
    std::future<CheckedClip> second =
        checks.Add(named("second"), [](CheckedClip& checked) { checked.unchanged = true; });

    ASSERT_EQ(second.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "still waiting on the disk";
    const CheckedClip done = second.get();
    EXPECT_EQ(done.sha256, "second");
    EXPECT_TRUE(done.unchanged) << "what the keeping step changed is the result";

    diskFree = true;
    ASSERT_EQ(first.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(first.get().sha256, "first");
    // The count is waited for, since a future may be ready before its callback has run.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return finished == 2; }, 20)) << "each check said it was done";
}

}  // namespace
}  // namespace ContentTests
