/*
 * Checks routines that are advanced frame by frame: delays, conditions, per-frame reports and the
 * ways of stopping them. Game time moves only when a test calls Step, at 60 frames to the second,
 * so waits are written as frame counts. A routine is started on the shared runner, on a component
 * of an object made by the test, or through a CoroutineContext, and that choice decides what can
 * end it early.
 */
#include "support/RunnerFixture.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ComponentExtensions.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineContext.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineUtility.h"

#include <gmock/gmock.h>

namespace {

using namespace Scripts::Infrastructure::Services::CoroutineRunner;
using ::testing::ElementsAre;
using ::testing::FloatNear;

class CoroutineRunnerTest : public GameTests::RunnerFixture {};

// Never finishes by itself, so a handle to it that is no longer running must have been stopped.
Engine::Routine WaitForever() {
    Engine::WaitUntil never([] { return false; });
    co_await never;
}

TEST_F(CoroutineRunnerTest, TheRunnerIsACloneOfItsTemplateUnderTheRoot) {
    auto* runner = _root->Find("CoroutineRunnerService");
    ASSERT_NE(runner, nullptr);
    // The cast to the interface gives both sides the same pointer type, so that they can be
    // compared.
    EXPECT_EQ(static_cast<ICoroutineRunnerService*>(runner->GetComponent<CoroutineRunnerService>()), _runner.Get());
}

TEST_F(CoroutineRunnerTest, RunWithDelayHoldsWhileTimeIsStopped) {
    int fired = 0;
    Engine::Time::SetTimeScale(0);
    _runner->RunWithDelay(1, [&] { ++fired; });
    Step(600);  // ten seconds of frozen game time
    EXPECT_EQ(fired, 0);
    Engine::Time::SetTimeScale(1);
    // One second is about 60 frames. After 58 the action must not have run, and after 62 it must
    // have, which leaves a little room for the frame in which the delay starts.
    Step(58);
    EXPECT_EQ(fired, 0);
    Step(4);
    EXPECT_EQ(fired, 1);
    Step(120);
    EXPECT_EQ(fired, 1);
}

TEST_F(CoroutineRunnerTest, EmptyActionsWaitAndThenDoNothing) {
    bool ready = false;
    auto delayed = _runner->RunWithDelay(0.1f, nullptr);
    auto host = World().CreateObject("Host")->AddComponent<CoroutineRunnerService>();
    auto conditional = ComponentExtensions::RunWhen(
        *host, [&] { return ready; }, nullptr);
    Step(3);
    EXPECT_TRUE(delayed.IsRunning());
    EXPECT_TRUE(conditional.IsRunning());
    ready = true;
    // With the first three frames this makes 13, or about 0.22 seconds, which is well past the 0.1
    // second delay.
    Step(10);
    EXPECT_FALSE(delayed.IsRunning());
    EXPECT_FALSE(conditional.IsRunning());
}

TEST_F(CoroutineRunnerTest, RunWhenAsksOncePerFrameAndRunsOnce) {
    auto* host = World().CreateObject("Host")->AddComponent<CoroutineRunnerService>();
    int asked = 0, ran = 0;
    ComponentExtensions::RunWhen(
        *host, [&] { return ++asked == 3; }, [&] { ++ran; });
    Step(5);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ran, 1);
}

TEST_F(CoroutineRunnerTest, TryStopCoroutineStopsASetHandleAndIgnoresAnEmptyOne) {
    auto* host = World().CreateObject("Host")->AddComponent<CoroutineRunnerService>();
    int fired = 0;
    auto handle = ComponentExtensions::RunWithDelay(*host, 0.1f, [&] { ++fired; });
    ComponentExtensions::TryStopCoroutine(*host, Engine::RoutineHandle());
    EXPECT_TRUE(handle.IsRunning());
    ComponentExtensions::TryStopCoroutine(*host, handle);
    // Half a second, five times the delay, so the action would have run if the routine were still
    // alive.
    Step(30);
    EXPECT_EQ(fired, 0);
    ComponentExtensions::TryStopCoroutine(*host, handle);  // stopping it again does nothing
}

TEST_F(CoroutineRunnerTest, ARoutineOnAComponentEndsWhenItsObjectIsDeactivated) {
    auto* host = World().CreateObject("Window")->AddComponent<CoroutineRunnerService>();
    int fired = 0;
    auto handle = ComponentExtensions::RunWithDelay(*host, 0.1f, [&] { ++fired; });
    // Deactivating the object ends its routines for good; activating it again does not resume
    // them.
    host->Object().SetActive(false);
    host->Object().SetActive(true);
    Step(30);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineRunnerTest, DoEachFrameReportsZeroThenTheAccumulatedTimeThenTheDuration) {
    std::vector<float> seen;
    Engine::Time::SetTimeScale(0.5f);
    Step();  // a frame at the new scale
    auto handle = _runner->StartCoroutine(CoroutineUtility::DoEachFrame(0.02f, [&](float e) { seen.push_back(e); }));
    EXPECT_THAT(seen, ElementsAre(0.0f)) << "the first report is made when it starts";
    Step(3);
    // At half speed a frame adds 1/120 second. The reports are 0, about 0.0083 and about 0.0167;
    // the third frame would reach 0.025, so the duration of 0.02 is reported in its place and the
    // routine ends.
    const float half = FrameSeconds * 0.5f;
    EXPECT_THAT(seen, ElementsAre(0.0f, FloatNear(half, 1e-6f), FloatNear(2 * half, 1e-6f), 0.02f));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineRunnerTest, DoEachFrameWithNoDurationReportsOnceAndFinishesAtOnce) {
    std::vector<float> seen;
    auto handle = _runner->StartCoroutine(CoroutineUtility::DoEachFrame(0, [&](float e) { seen.push_back(e); }));
    // No frame is stepped here: with a duration of zero the routine reports 0 once and is over
    // before StartCoroutine returns.
    EXPECT_THAT(seen, ElementsAre(0.0f));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineRunnerTest, ChangeEachFrameMovesFromSourceToTargetAndNeverBeyond) {
    std::vector<float> seen;
    _runner->StartCoroutine(CoroutineUtility::ChangeEachFrame(1, 10, 20, [&](float v) { seen.push_back(v); }));
    Step(70);
    ASSERT_GE(seen.size(), 60u);
    EXPECT_EQ(seen.front(), 10.0f);
    EXPECT_EQ(seen.back(), 20.0f);
    // Entry 0 is the report made at the start, so entry 30 comes after 30 of the 60 frames: 10 +
    // (20 - 10) * 0.5 = 15.
    EXPECT_NEAR(seen[30], 15.0f, 1e-3f);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
        EXPECT_LE(seen[i], 20.0f);
    }
}

TEST_F(CoroutineRunnerTest, ACoroutineContextStopsWhatItStartedAndNothingElse) {
    CoroutineContext context;
    int fired = 0;
    auto first = context.StartCoroutine(WaitForever());
    auto second = context.RunWithDelay(0.5f, [&] { ++fired; });
    // Started on the runner directly, so the context has no record of it and must leave it
    // running.
    auto other = _runner->StartCoroutine(WaitForever());
    context.StopAllCoroutines();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    context.StopAllCoroutines();  // the same, already stopped, routines again
    // One second, twice the delay of the stopped routine.
    Step(60);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(other.IsRunning());
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 0);
}

TEST_F(CoroutineRunnerTest, RoutinesCannotBeReset) {
    auto handle = _runner->StartCoroutine(WaitForever());
    EXPECT_THROW(handle.Reset(), Engine::NotSupportedError);
}

}  // namespace
