/*
 * Drives the video screen after the game has been brought up to its first level, and checks when
 * it reports ready, progress and the finish, and how it recovers from errors and a lost
 * connection. The fixture turns the screen's events into counters that the tests wait on, and log
 * lines show how often a video was started, failed or lost its connection. Offline clips are
 * stepped in game time, while streams from a local server are awaited by wall clock. The usual
 * course is to open a video, wait for ready and then call Play.
 */
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Game/Videos/OfflineVideoData.h"
#include "game/Scripts/Game/Videos/OnlineVideoData.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "support/GameFlowFixture.h"
#include "support/BreakingStream.h"
#include "support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <fstream>
#include <utility>

namespace {

using Scripts::Game::Videos::OfflineVideoData;
using Scripts::Game::Videos::OnlineVideoData;
using Scripts::Infrastructure::StateMachine::Machine::GameStateMachine;
using Scripts::UI::Screens::LoadingScreen;
using Scripts::UI::Screens::LostConnectionScreen;
using Scripts::UI::Screens::VideoScreen;
using Scripts::UI::System::UISystem;
using ::testing::HasSubstr;

class VideoScreenTest : public TestSupport::GameFlowFixture {
protected:
    void SetUp() override {
        BootstrapUpToFirstLevel(machine);  // the tests drive the video screen themselves
        // The handlers are added after the bootstrap, so the counters hold only what happens from
        // here on.
        screen = UISystem::Get<VideoScreen>();
        screen->Ready.Add([this] {
            ++ready;
            // Kept so that a test can compare it with the frame in which the first picture
            // appeared.
            readyFrame = Runtime().GetClock().FrameCount();
        });
        screen->Finished.Add([this] { ++finished; });
        screen->ProgressChanged().Add([this](float p) { progress.push_back(p); });
    }

    std::shared_ptr<OfflineVideoData> Clip(const std::string& name) {
        return std::make_shared<OfflineVideoData>(
            Engine::VideoClip::FromFile(std::string(VL_TEST_DATA_DIR) + "/" + name + ".mp4"));
    }
    int LinesStartingWith(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 matches only at the start of the line, and the comparison adds 1
        // or 0. With the prefix "error ", a line that has the word further on is not counted.
        for (const auto& line : Lines()) n += line.text.rfind(prefix, 0) == 0;
        return n;
    }
    // When the "error " lines were written.
    std::vector<double> ErrorTimes() const {
        std::vector<double> times;
        for (const auto& line : Lines())
            if (line.text.rfind("error ", 0) == 0) times.push_back(line.time);
        return times;
    }
    // Open means the object's own active flag, so a screen covered by another one still counts as
    // open.
    bool IsOpen(Scripts::UI::WindowBase::Window* window) { return window->Object().ActiveSelf(); }

    GameStateMachine machine{GameStateMachine::Empty{}};
    VideoScreen* screen = nullptr;
    // These count over the whole test, reopenings included: a video that fails once and recovers
    // leaves ready at 2.
    int ready = 0, finished = 0;
    long long readyFrame = -1;
    // Holds each reported value in order; a test that needs an exact number of reports clears it
    // first.
    std::vector<float> progress;
};

TEST_F(VideoScreenTest, AClipIsReadyInTheFirstFrameThatShowsOnePausedThereWithTheLoadingScreenClosed) {
    screen->Open(Clip("clip_3s"));
    EXPECT_EQ(ready, 0);  // never from inside Open
    EXPECT_TRUE(IsOpen(UISystem::Get<LoadingScreen>()));
    long long firstShown = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Frame() is -1 until a picture is shown. The check on firstShown keeps the earliest
            // such frame from being overwritten by later ones.
            if (firstShown < 0 && screen->VideoPlayer().Frame() != -1) firstShown = Runtime().GetClock().FrameCount();
            return ready > 0;
        },
        2));
    EXPECT_EQ(readyFrame, firstShown);
    EXPECT_EQ(screen->VideoPlayer().Frame(), 0);
    EXPECT_FALSE(screen->VideoPlayer().IsPlaying());
    EXPECT_FALSE(IsOpen(UISystem::Get<LoadingScreen>()));
    EXPECT_EQ(Count("ready"), 1);
}

TEST_F(VideoScreenTest, ProgressIsReportedEveryFrameFromZeroWhilePausedAndNearOneAtTheEnd) {
    screen->Open(Clip("clip_3s"));
    ASSERT_TRUE(StepUntil([&] { return ready > 0; }, 2));
    // Drops the reports made up to the ready event, so that ten steps must give exactly ten
    // entries.
    progress.clear();
    Step(10);
    EXPECT_EQ(progress.size(), 10u);
    EXPECT_FLOAT_EQ(progress.front(), 0);
    EXPECT_FLOAT_EQ(progress.back(), 0);

    screen->Play();
    ASSERT_TRUE(StepUntil([&] { return finished > 0; }, 4));
    // The last report may fall a little short of 1, because progress is sampled once a frame.
    EXPECT_GT(progress.back(), 0.95f);
    EXPECT_LE(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Further frames would bring out a second finish if the end were reported more than once.
    Step(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Count("finish"), 1);
}

TEST_F(VideoScreenTest, ALoopingPlayerFinishesAtEachLoopPoint) {
    screen->Open(Clip("clip_1s"));
    ASSERT_TRUE(StepUntil([&] { return ready > 0; }, 2));
    screen->Object().GetComponent<Engine::VideoPlayer>()->SetLooping(true);
    screen->Play();
    // Three passes of a one-second clip take about 3 seconds, so the limit leaves half a second to
    // spare.
    ASSERT_TRUE(StepUntil([&] { return finished == 3; }, 3.5));
    EXPECT_TRUE(screen->VideoPlayer().IsPlaying());
}

TEST_F(VideoScreenTest, APlaybackErrorIsLoggedAndTheScreenReopensASecondLaterAgainAndAgain) {
    screen->Open(Clip("damaged_frames"));
    // Three errors give two gaps to measure. The wait ends as soon as the third is logged, so the
    // last line is expected to be that error.
    ASSERT_TRUE(StepUntil([&] { return LinesStartingWith("error ") >= 3; }, 6));
    const auto times = ErrorTimes();
    EXPECT_THAT(Lines().back().text, HasSubstr("cannot decode"));
    ASSERT_GE(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 1.0, 0.1);
    EXPECT_NEAR(times[2] - times[1], 1.0, 0.1);
    EXPECT_TRUE(IsOpen(UISystem::Get<LoadingScreen>()));  // stays up through the retries
    EXPECT_EQ(ready, 0);
}

TEST_F(VideoScreenTest, AnErrorJustBeforeTheGameClosesTheScreenDoesNotReopenIt) {
    screen->Open(Clip("damaged_frames"));
    ASSERT_TRUE(StepUntil([&] { return LinesStartingWith("error ") == 1; }, 3));
    Step(30);  // half of the second
    screen->Close();
    // At 60 steps a second this is two seconds, well past the moment when the reopening would have
    // been due.
    Step(120);
    EXPECT_FALSE(IsOpen(screen));
    EXPECT_EQ(LinesStartingWith("error "), 1);
}

TEST_F(VideoScreenTest, WithoutNetworkAnOnlineVideoHandsOverToTheLostConnectionScreenAndRetryDoesSoAgain) {
    Engine::Reachability::SetForcedOffline(true);
    screen->Open(std::make_shared<OnlineVideoData>("http://127.0.0.1:9/level.mp4"));
    // With the network forced off, a single step is enough for the video screen to close and the
    // other to take over.
    Step();
    auto* lost = UISystem::Get<LostConnectionScreen>();
    EXPECT_FALSE(IsOpen(screen));
    EXPECT_TRUE(IsOpen(lost));
    EXPECT_EQ(Count("lost connection"), 1);

    auto* retry = lost->Object().GetComponentInChildren<Engine::Button>();
    ASSERT_NE(retry, nullptr);
    // Invoking the event directly bypasses the pointer, so this does not depend on where the
    // button lies.
    retry->Clicked.Invoke();  // the retry reopens the screen, which finds no network again
    Step();
    EXPECT_TRUE(IsOpen(lost));
    EXPECT_EQ(Count("lost connection"), 2);
    // Each opening logs its start even without a network: one from the call above and one from the
    // retry.
    EXPECT_EQ(Count("started"), 2);
    EXPECT_EQ(ready, 0);
}

TEST_F(VideoScreenTest, AnOnlineVideoPlaysNothingBeforeItIsPreparedAndSaysStartedOncePerOpening) {
    // Fixes the answer to whether there is a network, so the test does not depend on the machine's
    // own connection.
    Engine::Reachability::SetForced(true);
    TestSupport::LocalHttpServer server;
    server.ServeFile("/level.mp4", std::string(VL_TEST_DATA_DIR) + "/clip_1s.mp4");
    server.Start();
    screen->Open(std::make_shared<OnlineVideoData>(server.Url("/level.mp4")));
    EXPECT_EQ(Count("started"), 1);
    bool playedEarly = false;
    // The data arrives through a real connection, whose pace does not follow the stepped game
    // clock.
    ASSERT_TRUE(StepUntilOnWallClock(
        [&] {
            // Looked at on every check of the wait, so an early start is remembered even if the
            // player is prepared by the end.
            if (!screen->VideoPlayer().IsPrepared() && screen->VideoPlayer().IsPlaying()) playedEarly = true;
            return ready > 0;
        },
        10));
    EXPECT_FALSE(playedEarly);
    EXPECT_EQ(Count("started"), 1);
    EXPECT_FALSE(IsOpen(UISystem::Get<LoadingScreen>()));
}

}  // namespace

namespace {

// A controller of any mode: plays the video once it is first ready, and never again.
void PlayOnFirstReady(VideoScreen* screen) {
    // The handler outlives this function, so the flag is shared rather than a local variable.
    auto once = std::make_shared<bool>(false);
    screen->Ready.Add([screen, once] {
        // exchange returns the old value and sets the flag: the first ready sees false and plays,
        // later ones see true and return. The handler stays subscribed.
        if (std::exchange(*once, true)) return;
        screen->Play();
    });
}

TEST_F(VideoScreenTest, AStreamThatBreaksHalfWayIsReopenedAndPlaysOnFromItsStartToItsEnd) {
    Engine::Reachability::SetForced(true);
    TestSupport::BreakingStream stream(std::string(VL_TEST_DATA_DIR) + "/clip_3s.mp4");
    PlayOnFirstReady(screen);
    long long frameAtSecondReady = -1;
    screen->Ready.Add([&] {
        // Relies on handlers running in the order they were added: the fixture's has already
        // counted this event, so 2 stands for the reopening.
        if (ready == 2) frameAtSecondReady = screen->VideoPlayer().Frame();
    });
    screen->Open(std::make_shared<OnlineVideoData>(stream.Url()));
    // A second error ends the wait too, so a failing run stops there instead of using up the 30
    // seconds.
    ASSERT_TRUE(StepUntilOnWallClock([&] { return finished > 0 || LinesStartingWith("error ") > 1; }, 30))
        << ::testing::PrintToString(Errors());
    EXPECT_EQ(LinesStartingWith("error "), 1);
    // The helper calls Play only at the first ready. Reaching the finish therefore shows that the
    // screen resumed by itself after the reopening.
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(frameAtSecondReady, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(stream.Requests(), 2);
}

TEST_F(VideoScreenTest, APauseWhileAnErrorReopensTheVideoKeepsItPausedAtItsStart) {
    Engine::Reachability::SetForced(true);
    TestSupport::BreakingStream stream(std::string(VL_TEST_DATA_DIR) + "/clip_3s.mp4");
    PlayOnFirstReady(screen);
    screen->Open(std::make_shared<OnlineVideoData>(stream.Url()));
    ASSERT_TRUE(StepUntilOnWallClock([&] { return LinesStartingWith("error ") == 1; }, 30))
        << ::testing::PrintToString(Errors());
    screen->Pause();  // the game's release, before the screen reopens
    ASSERT_TRUE(StepUntilOnWallClock([&] { return ready == 2; }, 30)) << ::testing::PrintToString(Errors());
    // Leaves time for playback to show itself if the earlier Play were still in force.
    Step(30);
    EXPECT_FALSE(screen->VideoPlayer().IsPlaying());
    EXPECT_EQ(screen->VideoPlayer().Frame(), 0);
    screen->Play();
    Step(30);  // half a second of a 30 frames a second clip
    // Half a second at 30 frames a second is 15 frames, give or take two.
    EXPECT_NEAR(screen->VideoPlayer().Frame(), 15, 2);
}

// After a lost connection the retried video starts at its first frame, and plays on only if
// the game's last call, whenever it came, was Play.
TEST_F(VideoScreenTest, AfterTheLostConnectionRetryTheVideoStartsOverAndPlaysOnOnlyIfTheGameLastAskedForPlay) {
    Engine::Reachability::SetForced(true);
    TestSupport::LocalHttpServer server;
    server.ServeFile("/level.mp4", std::string(VL_TEST_DATA_DIR) + "/clip_3s.mp4");
    server.Start();
    // The moment at which the game calls Pause: not at all, while the video still plays, or while
    // the lost-connection screen covers it.
    enum class Pause {
        Never,
        BeforeTheCut,
        WhileCovered
    };
    for (const Pause pause : {Pause::Never, Pause::BeforeTheCut, Pause::WhileCovered}) {
        SCOPED_TRACE(static_cast<int>(pause));
        // The rounds share one screen, so the count restarts: within a round 1 is the first
        // opening and 2 the retried one.
        ready = 0;
        PlayOnFirstReady(screen);
        screen->Open(std::make_shared<OnlineVideoData>(server.Url("/level.mp4")));
        ASSERT_TRUE(StepUntilOnWallClock([&] { return ready == 1; }, 10));
        Step(20);
        if (pause == Pause::BeforeTheCut) screen->Pause();
        Step();
        Engine::Reachability::SetForced(false);
        Step();
        auto* lost = UISystem::Get<LostConnectionScreen>();
        ASSERT_TRUE(IsOpen(lost));
        if (pause == Pause::WhileCovered) screen->Pause();
        Step();
        // The network must be back before the retry, or the screen would hand over to the
        // lost-connection screen again.
        Engine::Reachability::SetForced(true);
        lost->Object().GetComponentInChildren<Engine::Button>()->Clicked.Invoke();
        ASSERT_TRUE(StepUntilOnWallClock([&] { return ready == 2; }, 10));
        EXPECT_EQ(screen->VideoPlayer().Frame(), 0);
        Step(10);
        // Only without a pause is the Play from the first ready still the game's last call.
        const bool playsOn = pause == Pause::Never;
        EXPECT_EQ(screen->VideoPlayer().IsPlaying(), playsOn);
        // Ten steps are a sixth of a second, about five frames of the clip, enough to tell playing
        // from standing still.
        EXPECT_EQ(screen->VideoPlayer().Frame() > 0, playsOn);
        screen->Close();
        // Clear removes the round's play handler, but the fixture's counter goes with it and has
        // to be added again for the next round.
        screen->Ready.Clear();
        screen->Ready.Add([this] { ++ready; });
    }
}

}  // namespace
