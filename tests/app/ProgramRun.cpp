/*
 * Starts a program as a child process, waits for it under a time limit and returns its exit code
 * with all it printed. The short overload passes default extras to the long one, which does the
 * work. The extras carry requests in and bring the measured time to exit back out.
 */
#include "ProgramRun.h"

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>

namespace TestSupport {

ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds) {
    RunExtras none;
    return RunProgram(args, timeoutSeconds, none);
}

ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds, RunExtras& extras) {
    // Never the user's own data: preferences and the analytics outbox go to a fresh folder.
    TempFolder data;
    const bool game = extras.program.empty();
    std::vector<std::string> command = {game ? std::string(VL_PROGRAM) : extras.program};
    // The game's flow never depends on how the build folder was configured.
    if (game && std::find(args.begin(), args.end(), "--build-type") == args.end())
        command.insert(command.end(), {"--build-type", "GetVideosFromResources"});
    // The caller's arguments come last, after the program and the default build type if one was
    // added.
    command.insert(command.end(), args.begin(), args.end());
    ChildProcess::Environment env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_DATA_HOME", data.Path().string()}};
    env.insert(env.end(), extras.env.begin(), extras.env.end());

    ChildProcess child(command, env);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // One deadline covers both waits: if the awaited text takes 20 s of a 60 s limit, 40 s are
    // left for the exit.
    const auto secondsLeft = [&] {
        return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    };
    ProgramResult result;
    // With signal 0 the output is not waited for at all. If the text does not appear in time, no
    // signal is sent and secondsToExit keeps its old value, -1 in fresh extras.
    if (extras.signal && child.WaitForOutput(extras.signalOn, secondsLeft())) {
        child.Signal(extras.signal);
        const auto signalled = std::chrono::steady_clock::now();
        result.exitCode = child.WaitOrKill(secondsLeft());
        extras.secondsToExit = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    } else {
        result.exitCode = child.WaitOrKill(secondsLeft());
    }
    result.output = child.Output();
    return result;
}

}  // namespace TestSupport
