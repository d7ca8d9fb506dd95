/*
 * Drives a frame loop by hand, one RunFrame with a fixed step at a time, and records which hooks
 * ran and in what order. Phases run in the order of their enum values, and hooks within a phase in
 * the order they were added. A table of cases changes the hooks while a phase is running and
 * compares that frame with the next one. Other tests cover pausing, which stops game time and the
 * game phases while some phases and marked hooks go on, and the moment a destroyed scene object is
 * really freed.
 */
#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::FramePhase;

constexpr float Frame = 1.0f / 60.0f;

TEST(FrameLoop, PhasesRunInTheirFixedOrderWhateverTheOrderHooksWereAdded) {
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);
    std::vector<int> ran;
    // Adds the hooks from the last phase to the first, so a loop that ran them in the order of
    // adding would give the reversed list.
    for (int phase = static_cast<int>(FramePhase::Count) - 1; phase >= 0; --phase)
        loop.AddHook(static_cast<FramePhase>(phase), [&ran, phase] { ran.push_back(phase); });
    loop.RunFrame(Frame);
    std::vector<int> expected;
    for (int phase = 0; phase < static_cast<int>(FramePhase::Count); ++phase) expected.push_back(phase);
    EXPECT_EQ(ran, expected);
}

// Hooks "a" and "b" in Update and "late" in LateUpdate; `during` runs inside "a" in the
// first frame. Each case lists what ran in the first two frames.
struct ChangeCase {
    const char* name;
    std::function<void(Engine::FrameLoop&, Engine::FrameLoop::HookId a, Engine::FrameLoop::HookId b,
                       Engine::FrameLoop::HookId late, std::vector<std::string>&)>
        during;
    std::vector<std::string> firstFrame;
    std::vector<std::string> secondFrame;
};

class FrameLoopChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FrameLoopChanges, HooksChangedDuringAPhase) {
    const ChangeCase& change = GetParam();
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);
    std::vector<std::string> ran;
    bool first = true;
    // The ids are declared before any hook exists, because the first hook captures them by
    // reference. It reads them during RunFrame, when all three have been assigned.
    Engine::FrameLoop::HookId b = 0, late = 0;
    Engine::FrameLoop::HookId a = 0;
    a = loop.AddHook(FramePhase::Update, [&] {
        ran.push_back("a");
        // The change is made in the first frame only. Otherwise the cases that add a hook would
        // add one more in every frame, and the second frame's list would not hold.
        if (first) change.during(loop, a, b, late, ran);
        first = false;
    });
    b = loop.AddHook(FramePhase::Update, [&] { ran.push_back("b"); });
    late = loop.AddHook(FramePhase::LateUpdate, [&] { ran.push_back("late"); });

    loop.RunFrame(Frame);
    EXPECT_EQ(ran, change.firstFrame);
    ran.clear();
    loop.RunFrame(Frame);
    EXPECT_EQ(ran, change.secondFrame);
}

TEST(FrameLoop, APausedLoopStopsGameTimeAndTheGamePhasesButInputDrawingAndAdsGoOn) {
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);
    std::vector<int> ran;
    for (int phase = 0; phase < static_cast<int>(FramePhase::Count); ++phase)
        loop.AddHook(static_cast<FramePhase>(phase), [&ran, phase] { ran.push_back(phase); });
    bool adRan = false;
    // Marked to run while paused, unlike the hooks above, so it keeps going in a phase that is
    // otherwise skipped.
    loop.AddHook(
        FramePhase::Update, [&] { adRan = true; }, Engine::FrameLoop::WhilePaused::Runs);

    // One normal frame first, so that game time stands at 1/60 s and the checks below can tell a
    // stopped clock from one that was reset.
    loop.RunFrame(Frame);
    loop.SetPaused(true);
    ran.clear();
    loop.RunFrame(Frame);
    EXPECT_EQ(ran, (std::vector<int>{static_cast<int>(FramePhase::Input), static_cast<int>(FramePhase::Render),
                                     static_cast<int>(FramePhase::EndOfFrame)}));
    EXPECT_TRUE(adRan);
    // The paused frame gives a step of zero and leaves game time at one frame, while the unscaled
    // clock counts both frames and reaches 2/60 s.
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), Frame);
    EXPECT_NEAR(clock.TimeSinceStart(), Frame, 1e-6) << "game time stands still";
    EXPECT_NEAR(clock.UnscaledTimeSinceStart(), 2 * Frame, 1e-6);

    loop.SetPaused(false);
    ran.clear();
    loop.RunFrame(Frame);
    EXPECT_EQ(ran.size(), static_cast<size_t>(FramePhase::Count));
    // Three frames have run, but game time shows two: the paused one is not made up for when the
    // loop goes on.
    EXPECT_NEAR(clock.TimeSinceStart(), 2 * Frame, 1e-6);
}

TEST(FrameLoop, PausingDuringAFrameSkipsTheRestOfItsGamePhases) {
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);
    std::vector<std::string> ran;
    // The pause arrives in the middle of the frame. Routines comes after Update and is skipped at
    // once, while Render still runs, so the paused state has to be looked at again as the phases
    // go on and not just at the start of the frame.
    loop.AddHook(
        FramePhase::Update, [&] { loop.SetPaused(true); }, Engine::FrameLoop::WhilePaused::Runs);
    loop.AddHook(FramePhase::Routines, [&] { ran.push_back("routines"); });
    loop.AddHook(FramePhase::Render, [&] { ran.push_back("render"); });
    loop.RunFrame(Frame);
    EXPECT_EQ(ran, std::vector<std::string>{"render"});
}

// Each case gives its name, the change and the two expected frames. The function at the end turns
// the case name into the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    FrameLoop, FrameLoopChanges,
    ::testing::Values(
        ChangeCase{"NothingChanged", [](auto&, auto, auto, auto, auto&) {}, {"a", "b", "late"}, {"a", "b", "late"}},
        ChangeCase{"AHookAddedToTheRunningPhaseStartsNextFrame",
                   [](Engine::FrameLoop& loop, auto, auto, auto, std::vector<std::string>& ran) {
                       // The new hook is the last one in Update, so from the second frame on it
                       // runs after "b" and before "late".
                       loop.AddHook(FramePhase::Update, [&ran] { ran.push_back("new"); });
                   },
                   {"a", "b", "late"},
                   {"a", "b", "new", "late"}},
        ChangeCase{"AHookAddedToALaterPhaseRunsThisFrame",
                   [](Engine::FrameLoop& loop, auto, auto, auto, std::vector<std::string>& ran) {
                       // Render has not been reached when this is added, so the hook already runs
                       // in the first frame, after "late".
                       loop.AddHook(FramePhase::Render, [&ran] { ran.push_back("render"); });
                   },
                   {"a", "b", "late", "render"},
                   {"a", "b", "late", "render"}},
        ChangeCase{"AHookRemovedBeforeItsTurnDoesNotRun",
                   [](Engine::FrameLoop& loop, auto, auto b, auto, auto&) { loop.RemoveHook(b); },
                   {"a", "late"},
                   {"a", "late"}},
        ChangeCase{"AHookRemovingItselfFinishesItsRun",
                   [](Engine::FrameLoop& loop, auto a, auto, auto, std::vector<std::string>& ran) {
                       // The running hook goes on using its captures after this call, up to
                       // clearing its first-frame flag, so the loop must keep the callable alive
                       // until it returns.
                       loop.RemoveHook(a);
                       ran.push_back("a after removing itself");
                   },
                   {"a", "a after removing itself", "b", "late"},
                   {"b", "late"}},
        ChangeCase{"AHookOfALaterPhaseRemovedEarlierInTheFrameDoesNotRun",
                   [](Engine::FrameLoop& loop, auto, auto, auto late, auto&) { loop.RemoveHook(late); },
                   {"a", "b"},
                   {"a", "b"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

class Recorder : public Engine::Component {
public:
    // Has to be set before the first frame, because both methods below use it without a check.
    std::vector<std::string>* ran = nullptr;

protected:
    void Update() override { ran->push_back("update"); }
    void OnDestroy() override { ran->push_back("destroyed"); }
};

TEST(FrameLoop, AnObjectDestroyedDuringAFrameIsFreedAfterEveryOtherPhase) {
    Engine::Runtime runtime(std::filesystem::temp_directory_path());
    std::vector<std::string> ran;
    Engine::SceneObject* object = runtime.GetWorld().CreateObject("doomed");
    object->AddComponent<Recorder>()->ran = &ran;
    runtime.Loop().AddHook(FramePhase::Routines, [&] {
        ran.push_back("destroy");
        // Destroying only asks for the object to go. Its OnDestroy is expected after the hooks of
        // LateUpdate and Render, so code later in the same frame can still reach the object.
        object->Destroy();
    });
    runtime.Loop().AddHook(FramePhase::LateUpdate, [&] { ran.push_back("late"); });
    runtime.Loop().AddHook(FramePhase::Render, [&] { ran.push_back("render"); });

    runtime.Loop().RunFrame(Frame);
    EXPECT_EQ(ran, (std::vector<std::string>{"update", "destroy", "late", "render", "destroyed"}));
}

}  // namespace
