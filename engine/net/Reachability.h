#pragma once
#include <optional>

namespace Engine {

// Whether the device can reach a network at all: some interface other than loopback is
// up and has an address. A forced value (the --offline option, tests) replaces the check.
class Reachability {
public:
    static bool IsReachable();

    static void SetForcedOffline(bool offline) { SetForced(offline ? std::optional<bool>(false) : std::nullopt); }
    // true or false forces the answer; nullopt lets the interfaces decide again.
    static void SetForced(std::optional<bool> reachable) { _forced = reachable; }
    static std::optional<bool> Forced() { return _forced; }

    // The interfaces' own answer, whatever is forced.
    static bool InterfacesReachable();

private:
    inline static std::optional<bool> _forced;
};

}  // namespace Engine
