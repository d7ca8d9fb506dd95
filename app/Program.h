#pragma once
#include "app/Options.h"

namespace App {

// Starts the engine, loads the first scene and runs frames until quit.
// Returns the process exit code: 0 on a clean quit, 1 when start-up fails, 2 when a
// frame fails, 64 when the input script is bad. Every failure is one line on the log.
int RunProgram(const Options& options);

}  // namespace App
