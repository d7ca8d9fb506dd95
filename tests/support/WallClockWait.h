#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

// Waits on the wall clock for background work (threads, sockets), never for game time:
// true once the condition holds, false after `seconds`.
inline bool WaitFor(const std::function<bool()>& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace TestSupport
