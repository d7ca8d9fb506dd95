/*
 * Fixes the moments at which a coroutine started on a component runs, and the events that end it.
 * StartRoutine runs the first step itself; later steps come from frames, which the tests produce
 * with Step or, by seconds, with Advance. Routines write frame numbers, counters or strings into
 * the test's locals, and the test compares them afterwards. The routine lambdas are kept in named
 * variables because a coroutine reaches its captures through the lambda object, which must still
 * exist whenever the routine resumes.
 */
#include "engine/core/Errors.h"
#include "engine/routines/Routine.h"
#include "support/EngineFixture.h"

#include <vector>

namespace {

using Engine::NextFrame;
using Engine::Routine;
using Engine::WaitSeconds;
using Engine::WaitUntil;

// Adds nothing to Component; it is only there to own routines.
class Host : public Engine::Component {};

class RoutineTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = World().CreateObject("host");
        host = object->AddComponent<Host>();
    }
    long long Frame() { return Runtime().GetClock().FrameCount(); }

    Engine::SceneObject* object = nullptr;
    Host* host = nullptr;
    // Frame numbers noted by a routine, one for each step it ran.
    std::vector<long long> marks;
};

TEST_F(RoutineTest, NextFrameResumesOnceEachFrame) {
    auto routine = [&]() -> Routine {
        marks.push_back(Frame());
        co_await NextFrame{};
        marks.push_back(Frame());
        co_await NextFrame{};
        marks.push_back(Frame());
    };
    auto handle = host->StartRoutine(routine());
    EXPECT_EQ(marks, (std::vector<long long>{0}));  // the first step runs at once
    // The routine needs two frames; the third would show up as an extra mark if it were resumed
    // once too often.
    Step(3);
    EXPECT_EQ(marks, (std::vector<long long>{0, 1, 2}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, SecondsCountScaledTimeAndHoldWhileTheScaleIsZero) {
    bool done = false;
    auto routine = [&]() -> Routine {
        co_await WaitSeconds{0.5f};
        done = true;
    };
    host->StartRoutine(routine());
    Runtime().GetClock().SetTimeScale(0);
    // Four times the wait in unscaled time, yet none of it counts at scale 0.
    Advance(2.0);
    EXPECT_FALSE(done);
    Runtime().GetClock().SetTimeScale(1);
    Advance(0.4);
    EXPECT_FALSE(done);
    // 0.4 + 0.15 = 0.55 scaled seconds, just past the 0.5 asked for. The two seconds at scale 0
    // add nothing.
    Advance(0.15);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, UntilAsksThePredicateOncePerFrame) {
    int asked = 0;
    bool open = false, done = false;
    auto routine = [&]() -> Routine {
        WaitUntil wait([&] {
            ++asked;
            return open;
        });
        co_await wait;
        done = true;
    };
    host->StartRoutine(routine());
    Step(3);
    // Three frames, three questions: reaching the co_await inside StartRoutine did not add a
    // fourth.
    EXPECT_EQ(asked, 3);
    open = true;
    Step(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(asked, 4);
}

TEST_F(RoutineTest, APredicateIsReleasedWhenTheRoutineEnds) {
    auto owned = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owned;
    auto routine = [](std::shared_ptr<int> keep) -> Routine {
        // The count reaches 2 on the second question, so the routine ends in the second of the
        // three frames below. Both the parameter and the predicate's copy keep the number alive
        // until then.
        WaitUntil wait([keep] { return ++*keep >= 2; });
        co_await wait;
    };
    // Moving the pointer in leaves the test without a strong reference, so watch can tell when the
    // routine's copies are gone.
    auto handle = host->StartRoutine(routine(std::move(owned)));
    Step(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineTest, ANestedRoutineStartsAtOnceAndTheOuterResumesWhenItEnds) {
    std::vector<std::string> order;
    auto inner = [&]() -> Routine {
        order.push_back("inner start");
        co_await NextFrame{};
        order.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        order.push_back("outer start");
        co_await inner();
        order.push_back("outer resumed");
    };
    host->StartRoutine(outer());
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start"}));
    // One frame is enough for both: the inner routine ends and the outer one goes on in that same
    // frame, without waiting for another.
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer resumed"}));
}

TEST_F(RoutineTest, StoppingByHandleEndsItAndAFinishedHandleStaysValid) {
    int steps = 0;
    auto routine = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    auto handle = host->StartRoutine(routine());
    Step(2);
    host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    Step(2);
    // One step at the start and one in each of the two frames before the stop; the two frames
    // after it add none.
    EXPECT_EQ(steps, 3);
    host->StopRoutine(handle);  // stopping again does nothing
    // The handle still tests true after its routine has ended, so only IsRunning tells whether it
    // is active.
    EXPECT_TRUE(static_cast<bool>(handle));
    EXPECT_THROW(handle.Reset(), Engine::NotSupportedError);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostEndsItsRoutines) {
    int steps = 0;
    auto routine = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    auto first = host->StartRoutine(routine());
    object->SetActive(false);
    EXPECT_FALSE(first.IsRunning());
    object->SetActive(true);  // reactivating does not bring it back
    Step(2);
    // The single step is the one StartRoutine ran; neither the deactivation nor the two frames
    // added another.
    EXPECT_EQ(steps, 1);

    auto second = host->StartRoutine(routine());
    object->Destroy();
    Step(1);  // freed at the end of the frame
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(Runtime().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ParentDeactivationEndsRoutinesOfChildren) {
    auto* child = World().CreateObject("child", object);
    auto* childHost = child->AddComponent<Host>();
    auto routine = []() -> Routine {
        for (;;) co_await NextFrame{};
    };
    auto handle = childHost->StartRoutine(routine());
    // The child's own active flag is untouched; it goes inactive only through its parent, and that
    // is enough to end the routine.
    object->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AStepThatDeactivatesItsHostRunsToItsEnd) {
    std::vector<std::string> order;
    auto routine = [&]() -> Routine {
        co_await NextFrame{};
        // This ends the routine from within its own step. The step is not cut short: it runs on to
        // the next co_await and is never resumed from there.
        object->SetActive(false);
        order.push_back("after deactivate");
        co_await NextFrame{};
        order.push_back("never");
    };
    auto handle = host->StartRoutine(routine());
    Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"after deactivate"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ARoutineStartedDuringTheWalkWaitsForTheNextFrame) {
    std::vector<long long> started;
    auto child = [&]() -> Routine {
        started.push_back(Frame());
        co_await NextFrame{};
        started.push_back(Frame());
    };
    auto parent = [&]() -> Routine {
        co_await NextFrame{};
        host->StartRoutine(child());
    };
    host->StartRoutine(parent());
    Step(1);
    // The parent routine resumes in frame 1 and starts the child, whose first step runs at once.
    // Its second step must not follow in the same frame, or the list would already read 1, 1.
    EXPECT_EQ(started, (std::vector<long long>{1}));
    Step(1);
    EXPECT_EQ(started, (std::vector<long long>{1, 2}));
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    auto routine = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("broken step");
    };
    auto handle = host->StartRoutine(routine());
    // The exception does not come out of Step; it ends the routine and leaves one line in the log.
    Step(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Log().Count("routine failed: broken step"), 1);
}

}  // namespace
