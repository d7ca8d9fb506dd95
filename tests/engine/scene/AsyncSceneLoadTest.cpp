/*
 * Loads scenes spread over frames and checks what the world holds on the way. The new roots stay
 * out of the world until all are built, then replace the old scene in one frame. Each test begins
 * with a root named Old, whose presence shows that no swap has happened. The load advances with
 * Step for as long as the caller keeps the returned pointer.
 */
#include "engine/scene/AsyncSceneLoad.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class AsyncSceneLoadTest : public TestSupport::EngineFixture {
protected:
    std::filesystem::path ResourcesRoot() override { return std::filesystem::path(VL_TEST_DATA_DIR) / "services"; }
    void SetUp() override {
        EngineFixture::SetUp();
        World().CreateObject("Old");
    }
    std::shared_ptr<Engine::AsyncSceneLoad> Start(const std::string& name) {
        return Engine::AsyncSceneLoad::Start(World(), Runtime().Loop(), name);
    }
};

TEST_F(AsyncSceneLoadTest, BuildsOneRootAFrameAndSwapsInTheFrameAfterTheLast) {
    auto load = Start("Three");
    std::vector<float> progress{load->Progress()};
    while (!load->IsDone()) {
        Step();
        progress.push_back(load->Progress());
        if (!load->IsDone()) {
            EXPECT_NE(World().FindRoot("Old"), nullptr);
        }
    }
    // Three roots and the swap make four frames of a quarter each: 0.75 means all roots are built,
    // and only the swap brings 1.
    EXPECT_EQ(progress, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(World().FindRoot("Old"), nullptr);
    EXPECT_EQ(World().RootCount(), 3);
    EXPECT_EQ(World().SceneName(), "Three");
}

TEST_F(AsyncSceneLoadTest, AMissingSceneFailsAtOnceAndABadObjectWhenItsTurnComes) {
    auto missing = Start("Nowhere");
    // No Step has run yet: the failure is known when Start returns, and a failed load also counts
    // as done.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    EXPECT_NE(missing->Error().find("no such scene"), std::string::npos) << missing->Error();

    auto broken = Start("Broken");
    Step(5);
    EXPECT_TRUE(broken->Failed());
    EXPECT_NE(broken->Error().find("NoSuchComponentType"), std::string::npos) << broken->Error();
    // The failed load leaves the old scene standing and adds no root of its own.
    EXPECT_NE(World().FindRoot("Old"), nullptr);
    EXPECT_EQ(World().FindRoot("Fine"), nullptr);
}

TEST_F(AsyncSceneLoadTest, ADroppedLoadChangesNothing) {
    auto load = Start("Three");
    Step();
    // The test held the pointer to the load; letting it go abandons the work begun in the first
    // frame.
    load.reset();
    Step(6);
    EXPECT_NE(World().FindRoot("Old"), nullptr);
    EXPECT_EQ(World().FindRoot("A"), nullptr);
}

}  // namespace
