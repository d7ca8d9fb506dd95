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
    runtime->Attach(std::make_unique<Counter>()).value = 7;
    try {
        runtime->Attach(std::make_unique<Counter>());
        FAIL() << "expected an error";
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_EQ(std::string(e.what()), "(anonymous namespace)::Counter is attached already");
    }
    EXPECT_EQ(runtime->Find<Counter>()->value, 7);
}

TEST_F(RuntimeTest, ASecondStoreIsRefusedBeforeItReadsItsFile) {
    Engine::Preferences& first = Engine::Preferences::Open(*runtime, TempDir() / "prefs.json");
    // A file the second store would set aside as damaged if it were read.
    WriteResource("damaged.json", "not json");
    const auto damaged = TempDir() / "resources" / "damaged.json";
    EXPECT_THROW(Engine::Preferences::Open(*runtime, damaged), Engine::InvalidOperationError);
    EXPECT_EQ(runtime->Find<Engine::Preferences>(), &first);
    EXPECT_TRUE(std::filesystem::exists(damaged));
    EXPECT_EQ(log.CountContaining("damaged"), 0);
}

}  // namespace
