/*
 * Drives the application cycle service mainly through the real SDL queue: a test pushes key,
 * window or quit events, Step() runs the frame, and the service raises back, focus, pause or quit
 * signals. The fixture subscribes to these four signals and appends a word for each to _seen, so
 * tests can compare order as well as number. Some tests go past the queue and set the pump's
 * covered state or ask the loop to quit. The minimise test also checks that the clock, updates and
 * routines stand still.
 */
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "engine/platform/EventPump.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/ApplicationCycleInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "support/GameFixture.h"

#include <SDL.h>

namespace {

using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::ApplicationCycle::IApplicationCycleService;

// Real SDL events, pushed on the platform queue and read by the engine's event pump.
class ApplicationCycleTest : public TestSupport::GameFixture {
protected:
    ApplicationCycleTest() {
        // Called for its effect, with the result unused: the pump exists before the flush, so
        // events queued up to then are dropped and do not show up in _seen.
        Engine::EventPump::Of(Runtime());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        using namespace Scripts::Infrastructure::Initialization::Installers;
        InstantiatorInstaller().InstallBindings();
        _root = World().CreateObject("Infrastructure");
        ApplicationCycleInstaller(_root).InstallBindings();
        _cycle = DiContainer::Get<IApplicationCycleService>();
        _cycle->BackButtonClicked().Add([this] { _seen.push_back("back"); });
        _cycle->ApplicationFocus().Add([this](bool focus) { _seen.push_back(focus ? "focus" : "unfocus"); });
        _cycle->ApplicationPause().Add([this](bool paused) { _seen.push_back(paused ? "pause" : "resume"); });
        _cycle->ApplicationQuit().Add([this] { _seen.push_back("quit"); });
    }
    // The SDL queue is shared by the whole process, so events left here could reach the next test.
    ~ApplicationCycleTest() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // SDL copies the event into its queue, so a local is enough. A failed ASSERT marks the test as
    // failed but returns from this helper alone; the test body goes on.
    static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Window(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Quit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    int Count(const std::string& what) const { return static_cast<int>(std::count(_seen.begin(), _seen.end(), what)); }

    Engine::SceneObject* _root = nullptr;
    Scripts::Infrastructure::Services::ServiceHandle<IApplicationCycleService> _cycle;
    // One word per signal, in the order raised, starting empty for each test.
    std::vector<std::string> _seen;
};

TEST_F(ApplicationCycleTest, HoldingEscapeRaisesBackButtonClickedOnceInTheFrameItWentDown) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    // The repeat flag marks this as the key being held, not pressed anew.
    Key(SDL_KEYDOWN, SDLK_ESCAPE, true);
    Key(SDL_KEYDOWN, SDLK_ESCAPE, true);
    // One press and two repeats are handled in this single frame and must give one signal.
    Step();
    EXPECT_EQ(Count("back"), 1);
    for (int i = 0; i < 5; ++i) {
        Key(SDL_KEYDOWN, SDLK_ESCAPE, true);
        Step();
    }
    EXPECT_EQ(Count("back"), 1) << "repeats while held raise nothing";
    // The release is what lets the next press count again: 1 + 1 = 2.
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Step();
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Step();
    EXPECT_EQ(Count("back"), 2) << "a new press raises again";
}

TEST_F(ApplicationCycleTest, TwoPressesInOneFrameRaiseOnceAndOtherKeysNothing) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Step();
    // Comparing the whole list shows both that the second press is merged into the first and that
    // the space key adds no word.
    EXPECT_EQ(_seen, std::vector<std::string>{"back"});
}

TEST_F(ApplicationCycleTest, FocusAndPauseArePassedOnWithTheirValuesInOrder) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // Focus is already lost, so minimising adds "pause" without a second "unfocus".
    Window(SDL_WINDOWEVENT_MINIMIZED);
    // Pushed between pause and resume to show that a back press keeps its place in the queue
    // order, even while paused.
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_EQ(_seen, (std::vector<std::string>{"unfocus", "pause", "back", "resume", "focus"}));
}

// What the scene does each frame: update hooks and a routine.
class SceneWork : public Engine::Component {
public:
    int updates = 0;
    int routineSteps = 0;

protected:
    void Update() override { ++updates; }
};

// Adds one step each time it is resumed and does not end by itself. It holds a reference, so the
// counter must outlive the routine.
Engine::Routine CountSteps(int& steps) {
    for (;;) {
        ++steps;
        co_await Engine::NextFrame{};
    }
}

TEST_F(ApplicationCycleTest, AMinimisedOrHiddenWindowPausesTheGameAsOnAPhoneUntilItComesBack) {
    auto* work = World().CreateObject("scene")->AddComponent<SceneWork>();
    (void)work->StartRoutine(CountSteps(work->routineSteps));
    // Both ways of going away must behave alike, so the same steps run for minimise and restore,
    // then for hide and show.
    for (const auto& [away, back] : {std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                     std::pair{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        // Starts the second pass with an empty list, so the full comparisons hold in both passes.
        _seen.clear();
        Step();
        Window(away);
        Step();
        // The window event alone gives both words, though no focus event was pushed.
        EXPECT_EQ(_seen, (std::vector<std::string>{"unfocus", "pause"}));
        // Taken after the frame that handled the event, so work done in that frame is not mistaken
        // for work done while away.
        const double gameTime = Clock().TimeSinceStart();
        const int updates = work->updates, steps = work->routineSteps;
        Step(60);
        EXPECT_EQ(Clock().TimeSinceStart(), gameTime) << "game time stands still while away";
        EXPECT_EQ(work->updates, updates) << "the scene is not updated while away";
        EXPECT_EQ(work->routineSteps, steps) << "routines wait while away";

        Window(back);
        // The return is signalled in this frame; growth is checked after one more, so the test
        // does not depend on whether this frame already runs the scene.
        Step();
        EXPECT_EQ(_seen, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));
        Step();
        EXPECT_GT(Clock().TimeSinceStart(), gameTime);
        EXPECT_GT(work->updates, updates);
        EXPECT_GT(work->routineSteps, steps);
    }
}

TEST_F(ApplicationCycleTest, FullScreenContentPausesUntilItGoesAndFocusComesBackOnlyToAFocusedWindow) {
    auto& pump = Engine::EventPump::Of(Runtime());
    pump.SetCovered(true);
    // No Step() comes before this check: SetCovered raises the signals during the call itself.
    EXPECT_EQ(_seen, (std::vector<std::string>{"unfocus", "pause"}));
    EXPECT_TRUE(Runtime().Loop().Paused());
    // A minimise and restore under the cover must neither repeat the pause nor end it, since the
    // cover is still a reason to pause.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Step();
    Window(SDL_WINDOWEVENT_RESTORED);
    Step();
    EXPECT_EQ(_seen.size(), 2u) << "still covered: nothing to raise";
    EXPECT_TRUE(Runtime().Loop().Paused());
    pump.SetCovered(false);
    EXPECT_EQ(_seen, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));
    EXPECT_FALSE(Runtime().Loop().Paused());

    _seen.clear();
    pump.SetCovered(true);
    // Adds no second "unfocus", but it is remembered: uncovering gives "resume" without "focus".
    Window(SDL_WINDOWEVENT_FOCUS_LOST);  // the player went to another window meanwhile
    Step();
    pump.SetCovered(false);
    EXPECT_EQ(_seen, (std::vector<std::string>{"unfocus", "pause", "resume"}));
}

TEST_F(ApplicationCycleTest, SubscribersOfTheBackButtonRunInTheirOrderOfSubscription) {
    std::vector<int> closed;
    // These handlers capture a local by reference, so the signal must not be raised after the test
    // body ends.
    _cycle->BackButtonClicked().Add([&] { closed.push_back(1); });
    _cycle->BackButtonClicked().Add([&] { closed.push_back(2); });
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Step();
    EXPECT_EQ(closed, (std::vector<int>{1, 2}));
}

TEST_F(ApplicationCycleTest, APlatformQuitIsPassedOnOnce) {
    Quit();
    Step();
    // Quit has already been raised by the platform event, so this second request must leave the
    // count at 1.
    Runtime().Loop().RequestQuit(0);
    Runtime().Loop().RunFrame(FrameSeconds);
    EXPECT_EQ(Count("quit"), 1);
}

TEST_F(ApplicationCycleTest, AQuitAskedForByTheProgramIsPassedOnBeforeTheLoopEnds) {
    // The request is made from inside a running frame, and the signal must still arrive before
    // that same RunFrame returns.
    Runtime().Loop().AddHook(Engine::FramePhase::Update, [this] { Runtime().Loop().RequestQuit(0); });
    Runtime().Loop().RunFrame(FrameSeconds);
    EXPECT_EQ(_seen, std::vector<std::string>{"quit"});
}

TEST_F(ApplicationCycleTest, AnInactiveServiceHearsNothing) {
    // The service was installed under this object, so switching it off must silence the service
    // although the subscriptions remain.
    _root->SetActive(false);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(_seen.empty());
}

}  // namespace
