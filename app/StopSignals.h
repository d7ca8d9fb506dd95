#pragma once
#include <atomic>

namespace App {

// The one way every program of the game answers SIGINT, SIGTERM and SIGHUP (a closed
// terminal).
//
// A stop signal sets StopRequested(). A program that looks at it (a frame loop, a pull)
// says so with StopCleanlyOnSignal() and then ends as it chooses. Before that, while it
// starts (loads a scene, opens a device) or does work that does not look, it has a second
// to get there; if it has not, the process ends as killed by the signal (every file the
// programs write is replaced whole, so nothing is lost). A second signal always ends the
// process at once.

// Called before start-up, so that a signal during it is not lost.
void CatchStopSignals();
void StopCleanlyOnSignal();
const std::atomic<bool>& StopRequested();

}  // namespace App
