#pragma once

namespace App {

// The exit codes of every program of the game.
enum ExitCode : int {
    Success = 0,
    Failure = 1,        // start-up failed, or the command's work did (its lines say why)
    FrameFailed = 2,    // a frame of a running game failed
    BadArguments = 64,  // a bad command line, or a bad file that it names
    Interrupted = 130,  // stopped by SIGINT, SIGTERM or SIGHUP before the work was done
};

}  // namespace App
