#include "app/StopSignals.h"

#include <unistd.h>

#include <csignal>

namespace App {
namespace {

// How long a program that is still starting may take to reach its frames after a stop signal.
constexpr unsigned StartUpGraceSeconds = 1;

std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_stopCleanly{false};
volatile std::sig_atomic_t g_stopSignal = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handlers need lock-free flags");

// The signal's default action: the process ends as killed by it.
void EndBy(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnStopSignal(int signal) {
    if (g_stopRequested.exchange(true)) return EndBy(signal);
    if (g_stopCleanly) return;
    // Still starting: once at its frames it quits cleanly; if it is not there in time, it ends.
    g_stopSignal = signal;
    ::alarm(StartUpGraceSeconds);
}

void OnStartUpDeadline(int) {
    if (!g_stopCleanly && g_stopSignal != 0) EndBy(g_stopSignal);
}

}  // namespace

void CatchStopSignals() {
    std::signal(SIGALRM, OnStartUpDeadline);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnStopSignal);
}

void StopCleanlyOnSignal() {
    g_stopCleanly = true;
    ::alarm(0);
}

const std::atomic<bool>& StopRequested() { return g_stopRequested; }

}  // namespace App
