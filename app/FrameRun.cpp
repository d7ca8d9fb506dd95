/*
 * Turns the reasons to quit into quit requests on the frame loop, then drives that loop until one
 * is seen. AddQuitHooks comes first, since RunFrames itself watches nothing but the loop's own
 * quit state.
 */
#include "app/FrameRun.h"

#include "app/StopSignals.h"

#include "engine/loop/Drivers.h"
#include "engine/platform/EventPump.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoSettings.h"

namespace App {
namespace {

constexpr float FastFrameSeconds = 1.0f / 60.0f;

}  // namespace

void AddQuitHooks(Engine::Runtime& runtime, const Options& options) {
    // A signal also ends a wait for the video decoder (--fast) at once.
    if (auto* video = runtime.Find<Engine::VideoSettings>()) video->stopWaiting = &StopRequested();
    Engine::FrameLoop& loop = runtime.Loop();
    // The signal is polled once a frame, at its input phase. The hooks hold the loop by reference,
    // so they must not outlive it.
    loop.AddHook(Engine::FramePhase::Input, [&loop] {
        if (StopRequested()) loop.RequestQuit(0);
    });
    Engine::EventPump::Of(runtime).QuitRequested.Add([&loop] { loop.RequestQuit(0); });
    if (options.quitAfter) {
        // Copied, so that the hook does not depend on `options` staying alive.
        const double limit = *options.quitAfter;
        loop.AddHook(Engine::FramePhase::EndOfFrame, [&loop, limit] {
            if (loop.GetClock().UnscaledTimeSinceStart() >= limit) loop.RequestQuit(0);
        });
    }
}

int RunFrames(Engine::FrameLoop& loop, const Options& options) {
    StopCleanlyOnSignal();
    if (options.fast) {
        // Quit is tested before each step, so a request made earlier runs no frame at all.
        Engine::ManualDriver driver(loop, FastFrameSeconds);
        while (!loop.QuitRequested()) driver.Step();
    } else {
        Engine::RealTimeDriver(loop).Run();
    }
    return loop.ExitCode();
}

}  // namespace App
