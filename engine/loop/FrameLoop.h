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

    // Whether a hook of the game phases (Update to Tweens) runs while the application is
    // paused. Input, Render and EndOfFrame always run.
    enum class WhilePaused {
        Stops,
        Runs
    };

    explicit FrameLoop(Clock& clock) : _clock(clock) {}

    HookId AddHook(FramePhase phase, std::function<void()> hook, WhilePaused whilePaused = WhilePaused::Stops);
    void RemoveHook(HookId id);

    // Runs one frame that lasts `unscaledSeconds`.
    void RunFrame(float unscaledSeconds);

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _exitCode.has_value(); }
    int ExitCode() const { return _exitCode.value_or(0); }

    // Paused as a phone pauses an application that is covered or in the background: game
    // time stands still and the game phases skip their hooks; input, drawing and the hooks
    // added to run while paused go on. Takes effect for the rest of the frame.
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }

    Clock& GetClock() { return _clock; }
    bool InFrame() const { return _inFrame; }

private:
    struct Hook {
        HookId id;
        std::unique_ptr<std::function<void()>> run;  // stable while the list grows
        bool removed = false;
        WhilePaused whilePaused = WhilePaused::Stops;
    };
    static bool IsGamePhase(size_t phase);
    Clock& _clock;
    std::array<std::vector<Hook>, static_cast<int>(FramePhase::Count)> _hooks;
    HookId _nextId = 1;
    std::optional<int> _exitCode;
    bool _inFrame = false;
    bool _paused = false;
};

}  // namespace Engine
