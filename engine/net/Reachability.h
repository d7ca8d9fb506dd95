#pragma once
#include <chrono>
#include <optional>

namespace Engine {

// Whether the device can reach a network at all: some interface other than loopback is
// up and has an address. A forced value (the --offline option, tests) replaces the check.
class Reachability {
public:
    // The game asks every frame; reading the interfaces costs tens of microseconds, so
    // their answer is reused for this long.
    static constexpr std::chrono::milliseconds RefreshInterval{500};

    static bool IsReachable();

    static void SetForcedOffline(bool offline) { SetForced(offline ? std::optional<bool>(false) : std::nullopt); }
    // true or false forces the answer; nullopt lets the interfaces decide again.
    static void SetForced(std::optional<bool> reachable) { _forced = reachable; }
    static std::optional<bool> Forced() { return _forced; }
    // Nothing forced and nothing reused, as in a fresh process.
    static void Reset() {
        _forced.reset();
        _readAt.reset();
        _lastRead = false;
    }

    // The interfaces' own answer now, whatever is forced or reused.
    static bool InterfacesReachable();

private:
    inline static std::optional<bool> _forced;
    inline static std::optional<std::chrono::steady_clock::time_point> _readAt;
    inline static bool _lastRead = false;
};

}  // namespace Engine
