#pragma once
// A program run as a process of its own, for tests and benchmarks.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// User + system seconds of a resource usage record.
inline double CpuSeconds(const rusage& usage) {
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Starts the program at once. Its standard output and error go together into Output()
// (or into a file, or nowhere); every wait has a deadline; a child still running when the
// object goes is killed (SIGKILL) and reaped.
class ChildProcess {
public:
    enum class Output {
        Kept,
        Discarded,
        ToFile
    };
    using Environment = std::vector<std::pair<std::string, std::string>>;  // an empty value unsets

    // args[0] is a path, or a program found on PATH; `outputFile` is for Output::ToFile.
    explicit ChildProcess(std::vector<std::string> args, const Environment& env = {}, Output output = Output::Kept,
                          const std::filesystem::path& outputFile = {})
        : _start(Clock::now()) {
        int fds[2] = {-1, -1};
        if (output == Output::Kept && ::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        _pid = ::fork();
        if (_pid < 0) throw std::runtime_error("fork failed");
        if (_pid == 0) {
            int out = fds[1];
            if (output == Output::Discarded) out = ::open("/dev/null", O_WRONLY);
            if (output == Output::ToFile) out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            for (const auto& [name, value] : env)
                value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        if (fds[1] >= 0) ::close(fds[1]);
        _pipe = fds[0];
    }
    ~ChildProcess() {
        if (!_exitCode) {
            ::kill(_pid, SIGKILL);
            Reap(true);
        }
        if (_pipe >= 0) ::close(_pipe);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return _pid; }
    void Signal(int signal) {
        if (!_exitCode) ::kill(_pid, signal);
    }

    // Reads until the output holds `text`: false when the child ended or `seconds` passed first.
    bool WaitForOutput(const std::string& text, double seconds) {
        const auto deadline = Deadline(seconds);
        while (_output.find(text) == std::string::npos)
            if (!ReadSome(deadline)) return _output.find(text) != std::string::npos;
        return true;
    }

    // The next whole line of the output, without its end; nothing when the child ended or
    // `seconds` passed first.
    std::optional<std::string> NextLine(double seconds) {
        const auto deadline = Deadline(seconds);
        for (;;) {
            const size_t end = _output.find('\n', _lineStart);
            if (end != std::string::npos) {
                std::string line = _output.substr(_lineStart, end - _lineStart);
                _lineStart = end + 1;
                return line;
            }
            if (!ReadSome(deadline)) return std::nullopt;
        }
    }

    // Waits for the end, reading the output: the exit code (128 + the signal when killed
    // by one), or nothing when it still runs after `seconds`.
    std::optional<int> Wait(double seconds) {
        const auto deadline = Deadline(seconds);
        while (!Reap(false)) {
            if (Clock::now() >= deadline) return std::nullopt;
            if (!ReadSome(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)))) ::usleep(1000);
        }
        while (ReadSome(Clock::now())) {}
        return _exitCode;
    }

    // Waits for the end; kills the child when it still runs after `seconds`.
    int WaitOrKill(double seconds) {
        if (const auto code = Wait(seconds)) return *code;
        _output += "\n[killed: timed out]";
        ::kill(_pid, SIGKILL);
        Reap(true);
        return *_exitCode;
    }

    const std::string& Output() const { return _output; }
    // Of the ended child: user and system time, and the time from its start to its end.
    double CpuSeconds() const { return TestSupport::CpuSeconds(_usage); }
    double WallSeconds() const { return std::chrono::duration<double>(_end - _start).count(); }
    double PeakMiB() const { return _usage.ru_maxrss / 1024.0; }  // the largest resident set

private:
    using Clock = std::chrono::steady_clock;

    static Clock::time_point Deadline(double seconds) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    // Reads what the pipe has, waiting for it until `deadline`; false once the pipe ended
    // or nothing came in time.
    bool ReadSome(Clock::time_point deadline) {
        if (_pipe < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{_pipe, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left))) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(_pipe, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(_pipe);
            _pipe = -1;
            return false;
        }
        _output.append(buffer, static_cast<size_t>(n));
        return true;
    }

    // True once the child has ended (waiting for it when `block`).
    bool Reap(bool block) {
        if (_exitCode) return true;
        int status = 0;
        if (::wait4(_pid, &status, block ? 0 : WNOHANG, &_usage) != _pid) return false;
        _end = Clock::now();
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t _pid = -1;
    int _pipe = -1;
    std::string _output;
    size_t _lineStart = 0;
    std::optional<int> _exitCode;
    rusage _usage{};
    std::chrono::steady_clock::time_point _start, _end;
};

}  // namespace TestSupport
