#pragma once
#include "app/Options.h"

namespace App {

// Starts the engine, loads the first scene and runs frames until quit.
// Returns the process exit code (ExitCodes.h): Success on a clean quit, Failure when
// start-up fails, FrameFailed when a frame fails, BadArguments when the input script is bad. Every failure is one line on the log.
int RunProgram(const Options& options);

}  // namespace App
