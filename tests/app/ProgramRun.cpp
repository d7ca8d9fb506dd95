/*
 * Runs a program as a child process, collects its standard output and error through one pipe and
 * turns its end into an exit code. The child sets up its streams, environment and arguments and
 * then replaces itself with the program. The parent reads until the pipe closes or the deadline
 * passes, sending the requested signal once the awaited text has appeared. Afterwards it reaps the
 * child and removes the child's data folder.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace TestSupport {

ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds) {
    // The long form writes secondsToExit into its extras, so it needs an object even when the
    // caller wants none.
    RunExtras none;
    return RunProgram(args, timeoutSeconds, none);
}

ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds, RunExtras& extras) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // Never the user's own data: preferences and the analytics outbox go to a fresh folder.
        std::string data = "/tmp/vl-program-test-data-" + std::to_string(getpid());
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        // Set last, so a test can override the data folder chosen above.
        for (const auto& [name, value] : extras.env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        std::string program = extras.program.empty() ? VL_PROGRAM : extras.program;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        // The game's flow never depends on how the build folder was configured.
        const bool game = extras.program.empty();
        if (game && std::find(copies.begin(), copies.end(), "--build-type") == copies.end()) {
            copies.insert(copies.begin(), {"--build-type", "GetVideosFromResources"});
        }
        // The pointers are taken after the insert, which may move the strings.
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output inherited
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end itself, read would never report the end of the output.
    close(pipeFds[1]);
    ProgramResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    std::chrono::steady_clock::time_point signalled{};
    char buffer[4096];
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Checked before poll, which would wait for ever on a negative timeout.
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            result.output += "\n[killed: timed out]";
            break;
        }
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
        // The zero time point means "not sent yet", so the signal goes out at most once. The whole
        // output is searched, since the text may be split between two reads.
        if (extras.signal && signalled == std::chrono::steady_clock::time_point{} &&
            result.output.find(extras.signalOn) != std::string::npos) {
            kill(pid, extras.signal);
            signalled = std::chrono::steady_clock::now();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (signalled != std::chrono::steady_clock::time_point{})
        extras.secondsToExit = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    std::error_code ec;
    std::filesystem::remove_all("/tmp/vl-program-test-data-" + std::to_string(pid), ec);
    // Death by a signal becomes 128 plus its number, so a run killed at the deadline gives 128 + 9
    // = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace TestSupport
