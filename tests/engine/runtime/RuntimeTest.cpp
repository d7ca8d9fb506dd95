/*
 * Checks that a runtime keeps one facility of a type: a second one is refused with an error and
 * the first stays the one that Find returns. For the preferences store, the refusal must also come
 * before its file is touched.
 */
#include "engine/core/Errors.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Counter {
    int value = 0;
};

class RuntimeTest : public TestSupport::EngineFixture {};

TEST_F(RuntimeTest, AFacilityAttachedTwiceIsRefusedByItsTypeAndTheFirstStays) {
    // The 7 marks the first instance; a second Counter would hold 0.
    Runtime().Attach(std::make_unique<Counter>()).value = 7;
    try {
        Runtime().Attach(std::make_unique<Counter>());
        FAIL() << "expected an error";
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_EQ(std::string(e.what()), "(anonymous namespace)::Counter is attached already");
    }
    EXPECT_EQ(Runtime().Find<Counter>()->value, 7);
}

TEST_F(RuntimeTest, ASecondStoreIsRefusedBeforeItReadsItsFile) {
    Engine::Preferences& first = Engine::Preferences::Open(Runtime(), TempDir() / "prefs.json");
    // A file the second store would set aside as damaged if it were read.
    WriteResource("damaged.json", "not json");
    const auto damaged = TempDir() / "resources" / "damaged.json";
    EXPECT_THROW(Engine::Preferences::Open(Runtime(), damaged), Engine::InvalidOperationError);
    EXPECT_EQ(Runtime().Find<Engine::Preferences>(), &first);
    // The file is still in its place and the log says nothing of it, so the refused store never
    // got as far as parsing it.
    EXPECT_TRUE(std::filesystem::exists(damaged));
    EXPECT_EQ(Log().CountContaining("damaged"), 0);
}

}  // namespace
