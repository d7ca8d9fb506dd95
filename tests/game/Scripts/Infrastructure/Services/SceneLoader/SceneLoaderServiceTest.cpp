/*
 * Checks the service that replaces the current scene with a named one, either spread over frames
 * by LoadScene or within a single call by LoadSceneInOneFrame. The fixture adds a root object,
 * "Old", to play the current scene: once it is gone the swap has happened, and while it is there
 * nothing has changed. Completion is reported a frame after the swap, and not at all when a load
 * fails. The last test covers the mapping from scene type to scene name.
 */
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "support/RunnerFixture.h"
#include "game/Scripts/Infrastructure/Services/SceneLoader/LevelSceneExtensions.h"

namespace {

using namespace Scripts::Infrastructure::Services::SceneLoader;
using Scripts::Infrastructure::Services::DiContainer;

class SceneLoaderTest : public GameTests::RunnerFixture {
protected:
    SceneLoaderTest() : RunnerFixture(std::filesystem::path(VL_TEST_DATA_DIR) / "services") {
        World().CreateObject("Old");
    }
    // Resolved while the fixture is being constructed, after its RunnerFixture base, so the
    // binding has to exist by the time that base is built.
    Scripts::Infrastructure::Services::ServiceHandle<ISceneLoaderService> _loader =
        DiContainer::Get<ISceneLoaderService>();
};

TEST_F(SceneLoaderTest, LoadSceneReportsProgressBelowOneAndCompletesAFrameAfterTheLoad) {
    std::vector<float> progress;
    int completedAtFrame = -1;
    _loader->LoadScene(
        "Three", [&](float p) { progress.push_back(p); },
        [&] { completedAtFrame = static_cast<int>(Clock().FrameCount()); });
    const int start = static_cast<int>(Clock().FrameCount());

    int loadedAtFrame = -1;
    // The limit of ten frames makes a load that never completes fail the checks below and not hang
    // the test.
    for (int i = 0; i < 10 && completedAtFrame < 0; ++i) {
        Step();
        if (loadedAtFrame < 0 && World().FindRoot("C")) {
            loadedAtFrame = static_cast<int>(Clock().FrameCount());
            EXPECT_EQ(completedAtFrame, -1) << "not in the frame in which the load is done";
            EXPECT_EQ(World().FindRoot("Old"), nullptr);
            EXPECT_NE(World().FindRoot("Infrastructure"), nullptr);
        }
        if (loadedAtFrame < 0) {
            EXPECT_NE(World().FindRoot("Old"), nullptr) << "nothing changes before the swap";
        }
    }
    // The scene has three root objects, A, B and C, so the swap falls on the fourth frame and the
    // completion call on the fifth.
    EXPECT_EQ(loadedAtFrame, start + 4) << "one root object a frame, then the swap";
    EXPECT_EQ(completedAtFrame, loadedAtFrame + 1);
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress.front(), 0.0f);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    // Progress never reports 1, so a caller has to take the end of the load from the completion
    // callback.
    EXPECT_LT(progress.back(), 1.0f);
    ASSERT_NE(World().FindRoot("B"), nullptr);
    EXPECT_NE(World().FindRoot("B")->Find("B1"), nullptr);
    EXPECT_EQ(World().SceneName(), "Three");
}

TEST_F(SceneLoaderTest, LoadSceneWithoutCallbacksStillLoads) {
    _loader->LoadScene("Three", nullptr, nullptr);
    // Requested before a frame has been stepped since the first call, so the scene must also come
    // out right when it is asked for twice.
    _loader->LoadScene("Three", nullptr);
    Step(6);
    EXPECT_NE(World().FindRoot("A"), nullptr);
    EXPECT_EQ(World().FindRoot("Old"), nullptr);
}

TEST_F(SceneLoaderTest, LoadSceneInOneFrameLoadsAtOnceAndCompletesInTheNextFrame) {
    int completed = 0;
    _loader->LoadSceneInOneFrame("Three", [&] { ++completed; });
    // The new scene is in place when the call returns; only the callback waits for the next frame.
    EXPECT_NE(World().FindRoot("A"), nullptr);
    EXPECT_EQ(World().FindRoot("Old"), nullptr);
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(completed, 1);
}

// One failing load: the scene asked for, and whether it goes through LoadScene or
// LoadSceneInOneFrame.
struct BadScene {
    const char* name;
    bool acrossFrames;
};

class SceneLoaderFailureTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoaderFailureTest, IsOneErrorLineNamingTheSceneAndTheCurrentSceneStays) {
    const auto [name, acrossFrames] = GetParam();
    int calls = 0;
    if (acrossFrames)
        _loader->LoadScene(
            name, [&](float) {}, [&] { ++calls; });
    else _loader->LoadSceneInOneFrame(name, [&] { ++calls; });
    // More than the five frames a good three-object scene needs, so a late completion call would
    // be noticed.
    Step(8);
    EXPECT_EQ(calls, 0) << "a failed load does not report completion";
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 1) << ::testing::PrintToString(Log().Texts());
    EXPECT_EQ(Log().CountContaining(std::string("scene '") + name + "' was not loaded"), 1);
    EXPECT_NE(World().FindRoot("Old"), nullptr);
    EXPECT_EQ(World().FindRoot("Fine"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoaderFailureTest,
                         ::testing::Values(BadScene{"NoSuchScene", true}, BadScene{"NoSuchScene", false},
                                           BadScene{"Broken", true}, BadScene{"Broken", false}),
                         [](const auto& info) {
                             // Test names may hold only letters and digits here and must be
                             // unique, so the scene name is joined with the way of loading, as in
                             // BrokenInOneFrame.
                             return std::string(info.param.name) +
                                    (info.param.acrossFrames ? "AcrossFrames" : "InOneFrame");
                         });

TEST_F(SceneLoaderTest, RoutinesOnTheRunnerSurviveASceneLoad) {
    int fired = 0;
    _runner->RunWithDelay(0.5f, [&] { ++fired; });
    _loader->LoadSceneInOneFrame("Three", nullptr);
    // About 0.67 seconds, so the half-second delay runs out after the scene has been replaced.
    Step(40);
    EXPECT_EQ(fired, 1);
}

TEST(LevelSceneExtensions, MainIsTheOnlyNamedScene) {
    EXPECT_EQ(LevelSceneExtensions::GetSceneName(LevelSceneType::Main), "Main");
    try {
        // A value with no enumerator is an error that carries the parameter's name and the number
        // as text, not an empty scene name.
        LevelSceneExtensions::GetSceneName(static_cast<LevelSceneType>(3));
        FAIL() << "an unknown scene type has no name";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "sceneType");
        EXPECT_EQ(e.ActualValue(), "3");
    }
}

}  // namespace
