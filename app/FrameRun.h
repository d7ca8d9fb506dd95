#pragma once
#include "app/Options.h"

namespace Engine {
class FrameLoop;
class Runtime;
}  // namespace Engine

namespace App {

// How a program of the game quits and runs its frames, shared by the program and its tools.

// Quit on a stop signal (StopSignals.h), on the window's close, and after --quit-after.
void AddQuitHooks(Engine::Runtime& runtime, const Options& options);

// Runs frames until quit: fixed-length frames as fast as they go with --fast, else in real
// time. From its start a stop signal asks the next frame to quit cleanly. Returns the
// loop's exit code; a failing frame's error propagates.
int RunFrames(Engine::FrameLoop& loop, const Options& options);

}  // namespace App
