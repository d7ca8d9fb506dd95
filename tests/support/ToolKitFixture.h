#pragma once
#include "game/Quenby/ToolKit/Common/ThreadSafeApplication.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace QuenbyTests {

// A headless engine stepped by hand, the log captured, the playing flag on, and a list of
// recorded calls.
class ToolKitFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Quenby::ToolKit::ThreadSafeApplication::isPlaying = true;
    }
    void TearDown() override {
        Quenby::ToolKit::ThreadSafeApplication::isPlaying = true;
        EngineFixture::TearDown();
    }
    auto Record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    int ErrorCount() const { return Log().CountLevel(Engine::LogLevel::Error); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

}  // namespace QuenbyTests
