/*
 * Plays short test clips through a VideoPlayer while stepping the game loop by hand, and checks
 * which picture is shown, which events are raised and what state each call leaves behind.
 * MakePlayer supplies the player, Step and StepUntil move game time, and the fixture's `events`
 * gathers prepared, ended and error events for the players of a test together. The first step
 * after a fresh Play shows picture 0 at time 0, so after n steps a 30 fps clip is at picture (n -
 * 1) / 2, rounded down, until its end. Tests that turn waitForDecoder off check outcomes rather
 * than exact steps, since decoding then runs beside the loop.
 */
#include "engine/loop/Drivers.h"
#include "support/VideoFixture.h"

#include "engine/core/Errors.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/Template.h"

#include <gmock/gmock.h>

#include <fstream>

namespace VideoTests {
namespace {

using ::testing::HasSubstr;

class VideoPlayerTest : public VideoFixture {};

TEST_F(VideoPlayerTest, FrameIsMinusOneUntilTheFirstFrameIsShown) {
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    EXPECT_EQ(player.Frame(), -1);
    EXPECT_EQ(player.FrameCount(), 30u);  // known from the clip before any open
    EXPECT_FALSE(player.ShownFrame());

    // Preparing opens the clip but shows nothing, so the picture number has to stay at -1 until
    // Play and one more step.
    player.Prepare();
    Step();
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_EQ(player.Frame(), -1);  // prepared, not playing

    player.Play();
    Step();
    EXPECT_EQ(player.Frame(), 0);
    auto frame = player.ShownFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), 64);
    EXPECT_EQ(frame->Height(), 64);
    // Plane 1 holds colour at half the width of the 64-pixel picture. A row of plane 0 may be
    // padded, hence a lower bound for its stride, while the RGBA copy is exactly four bytes a
    // pixel with no padding.
    EXPECT_EQ(frame->Plane(1).width, 32);
    EXPECT_GE(frame->Plane(0).stride, 64);
    EXPECT_EQ(frame->ToRgba().size(), 64u * 64u * 4u);
}

TEST_F(VideoPlayerTest, FramesFollowTheGameClockAndTheEndIsRaisedOnce) {
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    player.Play();
    std::vector<long long> shown;
    // Step i, counted from 0, stands at i / 60 s: step 0 shows picture 0, step 59 is at 0.983 s
    // and shows picture 29. The end is due at exactly 1 s, which takes a 61st step.
    for (int i = 0; i < 60; ++i) {
        Step();
        shown.push_back(player.Frame());
    }
    // 30 frames a second stepped at 60: each frame for two steps, none skipped.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(shown[i], i / 2) << "step " << i;
    EXPECT_EQ(events.ended, 0);
    EXPECT_TRUE(player.IsPlaying());

    Step();  // one second after the first frame
    EXPECT_EQ(events.ended, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Frame(), 29);

    // Two more seconds of steps must change nothing: the last picture stays up and neither the
    // ended nor the prepared event is raised again.
    Step(120);
    EXPECT_EQ(events.ended, 1);
    EXPECT_EQ(player.Frame(), 29);
    EXPECT_EQ(events.prepared, 1);
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(VideoPlayerTest, LoopingRaisesTheEndAtEachLoopPointAndStartsOver) {
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    player.SetLooping(true);
    player.Play();
    Step();
    std::vector<long long> framesAtEnds;
    // Added after the first step, this handler records the picture number at the moment of the
    // event. The zeros expected below mean that the player has already moved on to the next pass
    // when it raises ClipEnded.
    player.ClipEnded.Add([&](Engine::VideoPlayer* p) { framesAtEnds.push_back(p->Frame()); });
    for (int loop = 1; loop <= 3; ++loop) {
        // Each pass starts this loop at picture 0, time 0. 59 steps reach 59 / 60 s and picture 29
        // with no new event, and the 60th is the loop point, so a pass lasts 60 steps and gains or
        // loses none.
        Step(59);
        EXPECT_EQ(events.ended, loop - 1);
        EXPECT_EQ(player.Frame(), 29);
        Step();
        EXPECT_EQ(events.ended, loop);
        EXPECT_EQ(player.Frame(), 0) << "the next pass starts in the frame of the loop point";
        EXPECT_TRUE(player.IsPlaying());
    }
    EXPECT_EQ(framesAtEnds, (std::vector<long long>{0, 0, 0}));
}

TEST_F(VideoPlayerTest, LoopingSwitchedOnNearTheEndStillLoops) {
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    player.Play();
    Step(58);  // the decoder has passed the end by now
    // After 58 steps the clip is at 57 / 60 s, picture 28, so the switch comes before the end is
    // due and must still take effect although decoding is already through.
    player.SetLooping(true);
    ASSERT_TRUE(StepUntil([&] { return events.ended == 1; }, 2));
    ASSERT_TRUE(StepUntil([&] { return player.Frame() == 0; }, 2));
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, StopRewindsAndPlayStartsFromTheFirstFrame) {
    Engine::VideoPlayer& player = MakePlayer("clip_3s");
    player.Play();
    Step(41);
    EXPECT_EQ(player.Frame(), 20);

    // Stop acts at once, without a step: the picture number drops to -1. The clip stays open,
    // though, so IsPrepared holds and the next Play begins at time 0 instead of at the 40 / 60 s
    // reached before.
    player.Stop();
    EXPECT_EQ(player.Frame(), -1);
    EXPECT_FALSE(player.IsPlaying());
    Step(5);
    EXPECT_EQ(player.Frame(), -1);
    EXPECT_TRUE(player.IsPrepared());

    player.Play();
    Step();
    EXPECT_EQ(player.Frame(), 0);
    EXPECT_DOUBLE_EQ(player.Time(), 0);
    Step(2);
    EXPECT_EQ(player.Frame(), 1);
    EXPECT_EQ(events.ended, 0);
}

TEST_F(VideoPlayerTest, PlayAfterTheEndStartsOver) {
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    player.Play();
    Step(61);
    ASSERT_EQ(events.ended, 1);
    // Play on a finished clip rewinds it. One step shows picture 0 and 60 more reach the end, the
    // same 61 steps as the first pass.
    player.Play();
    Step();
    EXPECT_EQ(player.Frame(), 0);
    Step(60);
    EXPECT_EQ(events.ended, 2);
}

TEST_F(VideoPlayerTest, PauseAndAStoppedTimeScaleHoldTheFrame) {
    Engine::VideoPlayer& player = MakePlayer("clip_3s");
    player.Play();
    Step(21);
    EXPECT_EQ(player.Frame(), 10);

    player.Pause();
    Step(30);
    EXPECT_EQ(player.Frame(), 10);
    EXPECT_FALSE(player.IsPlaying());

    // 21 steps put the clip at 20 / 60 s, picture 10. Resuming goes on from there, so two steps
    // give 22 / 60 s and picture 11; the 30 paused steps add nothing.
    player.Play();
    Step(2);
    EXPECT_EQ(player.Frame(), 11);

    Runtime().GetClock().SetTimeScale(0);
    Step(30);
    EXPECT_EQ(player.Frame(), 11);
    // The player advances by scaled time. At scale 2 a single step adds 2 / 60 s, from 22 / 60 to
    // 24 / 60 s, which is picture 12; at scale 0 the 30 steps added none.
    Runtime().GetClock().SetTimeScale(2);
    Step(1);
    EXPECT_EQ(player.Frame(), 12);
}

// Stands for an audio track's clock: its position is whatever the sound has played.
class ExternalClock : public Engine::IPlaybackClock {
public:
    // The position is shared because the player takes ownership of the clock, while the test keeps
    // its own handle to move the time from outside.
    explicit ExternalClock(std::shared_ptr<double> position) : _position(std::move(position)) {}
    double Position() const override { return *_position; }
    // Left empty so that the step time passed in by the loop cannot move the position; only Seek
    // or the holder of the shared value does.
    void Advance(double) override {}
    void Seek(double position) override { *_position = position; }

private:
    std::shared_ptr<double> _position;
};

TEST_F(VideoPlayerTest, AnotherClockCanDriveThePictures) {
    Engine::VideoPlayer& player = MakePlayer("clip_3s");
    auto position = std::make_shared<double>(0);
    player.SetClock(std::make_unique<ExternalClock>(position));
    player.Play();
    Step();
    EXPECT_EQ(player.Frame(), 0);
    Step(10);
    EXPECT_EQ(player.Frame(), 0) << "frame steps alone do not move an external clock";
    *position = 0.5;
    // The picture is chosen from the clock's position alone: 0.5 s at 30 fps is picture 15,
    // reached in one step from picture 0.
    Step();
    EXPECT_EQ(player.Frame(), 15);
}

TEST_F(VideoPlayerTest, DamagedPicturesGiveTheErrorEventAndPlayTriesAgain) {
    Engine::VideoPlayer& player = MakePlayer("damaged_frames");
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return !events.errors.empty(); }, 5));
    EXPECT_THAT(events.errors[0], HasSubstr("cannot decode"));
    EXPECT_EQ(player.Frame(), -1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPrepared());

    // The failure left the player unprepared, so this Play has to open the clip anew, and the same
    // damage must be reported a second time rather than swallowed.
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return events.errors.size() == 2; }, 5));
    EXPECT_EQ(events.ended, 0);
}

TEST_F(VideoPlayerTest, AClipWhoseFileIsGoneGivesTheErrorEvent) {
    const auto file = TempDir() / "gone.mp4";
    std::filesystem::copy_file(std::string(VL_TEST_DATA_DIR) + "/clip_1s.mp4", file);
    // The clip is made while its file still exists and the file is removed afterwards, so the
    // error comes from the player's later open and not from making the clip.
    auto clip = Engine::VideoClip::FromFile(file);
    std::filesystem::remove(file);

    Engine::VideoPlayer& player = MakePlayer();
    player.SetClip(clip);
    player.Play();
    Step();
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_THAT(events.errors[0], HasSubstr("cannot open"));
    EXPECT_EQ(player.Frame(), -1);
}

TEST_F(VideoPlayerTest, PlayingWithoutASourceIsAnErrorEvent) {
    Engine::VideoPlayer& player = MakePlayer();
    player.Play();
    EXPECT_TRUE(events.errors.empty()) << "events come in the frame loop";
    Step();
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_THAT(events.errors[0], HasSubstr("no video clip"));
}

TEST_F(VideoPlayerTest, ChangingTheClipClosesTheOpenOne) {
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    player.Play();
    Step(5);
    ASSERT_GE(player.Frame(), 0);
    // Setting another clip takes effect without a step: the shown picture and the prepared state
    // are gone, and the count is already the new clip's 3 s * 30 = 90. The next Play opens it,
    // which raises the prepared event a second time.
    player.SetClip(Runtime().GetResources().Load<Engine::VideoClip>("clip_3s"));
    EXPECT_EQ(player.Frame(), -1);
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(player.FrameCount(), 90u);
    player.Play();
    Step();
    EXPECT_EQ(player.Frame(), 0);
    EXPECT_EQ(events.prepared, 2);
}

TEST_F(VideoPlayerTest, DestroyingAPlayingPlayerEndsItsDecoder) {
    settings->waitForDecoder = false;  // a stepped run decodes files in its own waits, on no worker
    Engine::VideoPlayer& player = MakePlayer("clip_3s");
    player.Play();
    Step(3);
    // Makes sure a worker is really running, as the final wait for zero would otherwise pass
    // without proving anything.
    ASSERT_GT(Engine::VideoDecoder::RunningWorkers(), 0);
    player.Object().Destroy();
    Step();
    EXPECT_TRUE(WaitFor([] { return Engine::VideoDecoder::RunningWorkers() == 0; }, 2));
}

TEST_F(VideoPlayerTest, ASteppedRunDecodesAFileWithoutAWorker) {
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    player.Play();
    long long shown = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Checked inside the condition, so it covers the whole run and not just its end.
            // `shown` starts at -1, the value before the first picture, and may repeat but never
            // fall.
            EXPECT_EQ(Engine::VideoDecoder::RunningWorkers(), 0);
            EXPECT_GE(player.Frame(), shown) << "frames in order";
            shown = player.Frame();
            return events.ended == 1;
        },
        10));
    EXPECT_EQ(player.Frame(), 29);
    EXPECT_EQ(player.DroppedFrames(), 0);
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(VideoPlayerTest, WithoutWaitingTheLoopRunsOnAndTheVideoCatchesUp) {
    settings->waitForDecoder = false;
    Engine::VideoPlayer& player = MakePlayer("clip_1s");
    player.Play();
    // How many steps this takes depends on the decoder's speed, so only the outcome is checked:
    // the end is raised once, on the last picture, with no error.
    ASSERT_TRUE(StepUntil([&] { return events.ended == 1; }, 10));
    EXPECT_EQ(player.Frame(), 29);
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(VideoPlayerTest, FramesOverrunByALongFrameCountAsDroppedAndAKeptUpClipDropsNone) {
    Engine::VideoPlayer& smooth = MakePlayer("clip_1s");
    smooth.Play();
    ASSERT_TRUE(StepUntil([&] { return events.ended == 1; }, 10));
    EXPECT_EQ(smooth.DroppedFrames(), 0);
    EXPECT_EQ(smooth.LateFrames(), 0);

    // Frames of a tenth of a second on a 30 fps clip: three frames due each time, one shown.
    Engine::VideoPlayer& overrun = MakePlayer("clip_1s");
    overrun.Play();
    Engine::ManualDriver slow(Runtime().Loop(), 0.1f);
    // The event count is shared with the first player, whose clip has already ended once, so the
    // second end brings it to 2. The limit of 50 steps, 5 s of game time, keeps the loop from
    // running forever.
    for (int i = 0; i < 50 && events.ended < 2; ++i) slow.Step();
    ASSERT_EQ(events.ended, 2);
    EXPECT_EQ(overrun.Frame(), 29);
    // Steps of 0.1 s land on pictures 0, 3, 6 and so on up to 27, passing over two each time,
    // which makes about 20 dropped. The tolerance of 2 leaves room for how the last pictures are
    // counted.
    EXPECT_NEAR(static_cast<double>(overrun.DroppedFrames()), 29 - 9, 2) << "about two of every three frames";
    EXPECT_EQ(overrun.LateFrames(), 0) << "waiting for the decoder, nothing is late";
}

TEST_F(VideoPlayerTest, ATemplateSetsTheClipLoopingAndPlayOnAwake) {
    // The template names its component by the string \"VideoPlayer\", so the type is registered
    // under that name before the template is instantiated.
    Engine::ComponentTypes::Register<Engine::VideoPlayer>("VideoPlayer");
    auto source = Engine::Template::FromText(
        R"({ "name": "Screen", "components": [ { "type": "VideoPlayer", "clip": { "resource": "clip_1s" },
             "looping": true, "playOnAwake": true } ] })",
        "screen.json");
    Engine::SceneObject* screen = World().Instantiate(*source);
    auto* player = screen->GetComponent<Engine::VideoPlayer>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Source(), Engine::VideoSource::Clip);
    ASSERT_TRUE(player->Clip());
    EXPECT_EQ(player->Clip()->Name(), "clip_1s");
    EXPECT_TRUE(player->IsLooping());
    // Nobody calls Play here; picture 0 after one step shows that playOnAwake alone started the
    // clip.
    Step();
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_TRUE(player->IsPlaying());
}

}  // namespace
}  // namespace VideoTests
