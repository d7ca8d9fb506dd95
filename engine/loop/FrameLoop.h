#pragma once
#include "engine/loop/Clock.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

// The fixed phases of a frame, in order. Destruction comes last so that everything
// that ran during the frame could still use what it had.
enum class FramePhase {
    Input,       // platform events and input
    Update,      // components' Update
    Physics,     // fixed steps of the physics world on scaled time, after what Update moved
    Routines,    // frame-stepped routines
    Tasks,       // polls of awaiting tasks (still the update phase for game code)
    LateUpdate,  // components' LateUpdate
    Tweens,
    Render,
    EndOfFrame,  // destroy queue, preferences flush
    Count
};

// Runs frames: each frame advances the clock and runs the hooks of every phase in the
// order they were added. Facilities (window, input, video, HTTP, tasks) add their hooks.
class FrameLoop {
public:
    using HookId = int;

    explicit FrameLoop(Clock& clock) : _clock(clock) {}

    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    // Runs one frame that lasts `unscaledSeconds`.
    void RunFrame(float unscaledSeconds);

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _exitCode.has_value(); }
    int ExitCode() const { return _exitCode.value_or(0); }

    Clock& GetClock() { return _clock; }
    bool InFrame() const { return _inFrame; }

private:
    struct Hook {
        HookId id;
        std::unique_ptr<std::function<void()>> run;  // stable while the list grows
        bool removed = false;
    };
    Clock& _clock;
    std::array<std::vector<Hook>, static_cast<int>(FramePhase::Count)> _hooks;
    HookId _nextId = 1;
    std::optional<int> _exitCode;
    bool _inFrame = false;
};

}  // namespace Engine
