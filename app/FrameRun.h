#pragma once
#include <atomic>
#include "app/Options.h"

namespace Engine {
class FrameLoop;
class Runtime;
}  // namespace Engine

namespace App {

// How a program of the game quits and runs its frames, shared by the program and its tools.

// From now on SIGINT, SIGTERM and SIGHUP (a closed terminal) ask the next frame to quit
// cleanly. Called before start-up, so that a signal during it is not lost.
void CatchStopSignals();
// Set once a stop signal has come: every wait of the start-up and of the frames watches it.
const std::atomic<bool>& StopSignal();

// Quit on a caught signal, on the window's close, and after --quit-after.
void AddQuitHooks(Engine::Runtime& runtime, const Options& options);

// Runs frames until quit: fixed-length frames as fast as they go with --fast, else in real
// time. Returns the loop's exit code; a failing frame's error propagates.
int RunFrames(Engine::FrameLoop& loop, const Options& options);

}  // namespace App
