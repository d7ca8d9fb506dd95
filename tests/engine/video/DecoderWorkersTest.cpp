/*
 * Starts workers that block until the test releases them and checks that they are counted and
 * joined, by a call with a time limit or by the end of a runtime. The count is shared by the whole
 * process, so each test first joins what is left over.
 */
#include "engine/runtime/Runtime.h"
#include "engine/video/DecoderWorkers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;
namespace Workers = Engine::DecoderWorkers;

TEST(DecoderWorkers, JoinAllWaitsOnlyAsLongAsItIsAllowedAndJoinsWhatHasFinished) {
    ASSERT_TRUE(Workers::JoinAll(5s));  // what earlier tests left
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Workers::Start([released] { released.wait(); });
    EXPECT_EQ(Workers::Running(), 1);
    // A join that runs out of time must leave the worker counted, so that a later call can still
    // join it.
    EXPECT_FALSE(Workers::JoinAll(10ms));
    EXPECT_EQ(Workers::Running(), 1);

    release.set_value();
    EXPECT_TRUE(Workers::JoinAll(5s));
    EXPECT_EQ(Workers::Running(), 0);
}

TEST(DecoderWorkers, TheEndOfARuntimeJoinsTheWorkersItsPlayersStarted) {
    ASSERT_TRUE(Workers::JoinAll(5s));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto runtime = std::make_unique<Engine::Runtime>(std::filesystem::temp_directory_path());
    Workers::JoinAtEnd(*runtime);
    Workers::JoinAtEnd(*runtime);  // a second player on the same runtime
    Workers::Start([released] { released.wait(); });

    release.set_value();
    // Nothing here calls JoinAll after the start, so a count of zero shows that destroying the
    // runtime did the join.
    runtime.reset();
    EXPECT_EQ(Workers::Running(), 0);
}

}  // namespace
