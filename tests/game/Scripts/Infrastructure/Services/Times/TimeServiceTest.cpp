/*
 * Checks the service that stops, restores and gradually changes the engine's global time scale.
 * Stopping records the current scale and writes 0, and returning writes the recorded value back. A
 * glide moves the scale to a target over 15 frames, advancing once a frame. A stop holds a running
 * glide and a newer glide replaces it.
 */
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "support/RunnerFixture.h"

namespace {

using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::Times::ITimeService;

class TimeServiceTest : public GameTests::RunnerFixture {
protected:
    float Scale() { return Engine::Time::TimeScale(); }
    Scripts::Infrastructure::Services::ServiceHandle<ITimeService> _time = DiContainer::Get<ITimeService>();
};

TEST_F(TimeServiceTest, StopAndReturnRestoreTheRecordedScale) {
    // A scale other than 1 shows that ReturnTime restores the recorded value and does not just
    // reset to normal speed.
    Engine::Time::SetTimeScale(0.7f);
    _time->StopTime();
    EXPECT_TRUE(_time->IsTimeStopped());
    EXPECT_EQ(Scale(), 0);
    Step(5);
    EXPECT_EQ(Clock().DeltaTime(), 0);
    _time->ReturnTime();
    EXPECT_FALSE(_time->IsTimeStopped());
    EXPECT_EQ(Scale(), 0.7f);
}

TEST_F(TimeServiceTest, StopsAreNotCounted) {
    _time->StopTime();
    _time->StopTime();  // records the 0 set by the first
    _time->ReturnTime();
    // The second stop replaced the recorded scale 1 with 0, so a single return leaves time at 0.
    EXPECT_EQ(Scale(), 0);
}

// At 60 frames a second a glide of 0.25 s takes 15 frames.
TEST_F(TimeServiceTest, AGlidePassesThroughEachFramesValueAndEndsExactlyOnTarget) {
    _time->SetTimeScale(0.5f);
    EXPECT_EQ(Scale(), 1.0f) << "the first step writes the starting scale";
    for (int frame = 1; frame <= 14; ++frame) {
        Step();
        EXPECT_NEAR(Scale(), 1.0f - 0.5f * frame / 15.0f, 1e-5f) << "frame " << frame;
    }
    // Frame 14 stands at about 0.533. The next frame ends the glide on the target itself, so an
    // exact comparison holds.
    Step(2);
    EXPECT_EQ(Scale(), 0.5f);
    Engine::Time::SetTimeScale(0.8f);
    Step(10);
    EXPECT_EQ(Scale(), 0.8f) << "a finished glide writes nothing more";
}

TEST_F(TimeServiceTest, ASecondGlideHalfwayStartsFromTheValueReached) {
    _time->SetTimeScale(0.5f);
    Step(7);
    const float reached = Scale();
    // Seven of 15 frames cover 7/15 of the way from 1 to 0.5, which is about 0.767.
    EXPECT_NEAR(reached, 1.0f - 0.5f * 7 / 15.0f, 1e-5f);
    _time->SetTimeScale(2);
    EXPECT_EQ(Scale(), reached);
    for (int frame = 1; frame <= 14; ++frame) {
        Step();
        EXPECT_NEAR(Scale(), reached + (2 - reached) * frame / 15.0f, 1e-4f) << "frame " << frame;
    }
    Step(2);
    EXPECT_EQ(Scale(), 2.0f) << "the first glide no longer writes";
}

TEST_F(TimeServiceTest, StoppingTimeHoldsAGlideWhichThenGoesOnFromItsElapsedTime) {
    _time->SetTimeScale(0.5f);
    Step(5);
    const float reached = Scale();
    _time->StopTime();
    // Thirty frames are twice the length of the glide, so it would have ended here if its elapsed
    // time had kept running.
    Step(30);
    EXPECT_EQ(Scale(), 0) << "the glide writes nothing while time is stopped";
    _time->ReturnTime();
    EXPECT_EQ(Scale(), reached);
    Step();
    EXPECT_NEAR(Scale(), 1.0f - 0.5f * 6 / 15.0f, 1e-5f) << "one frame further than before the stop";
    // 5 + 1 + 8 makes 14 glide frames, one short of the end; the frames spent stopped do not
    // count.
    Step(8);
    EXPECT_GT(Scale(), 0.5f);
    Step(2);
    EXPECT_EQ(Scale(), 0.5f);
}

TEST_F(TimeServiceTest, ResetTimeScaleGlidesBackToOne) {
    // The scale is set to 0 directly, not through StopTime, so the glide is not held and must
    // advance although scaled time stands still.
    Engine::Time::SetTimeScale(0);
    _time->ResetTimeScale();
    Step(16);
    EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
