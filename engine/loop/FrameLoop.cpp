/*
 * Keeps a list of hooks for each phase and, once the clock has advanced, runs the lists in phase
 * order. Removal only marks a hook; RunFrame skips marked hooks and erases them when their phase
 * ends, so the lists do not shrink under a running hook.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>

namespace Engine {

FrameLoop::HookId FrameLoop::AddHook(FramePhase phase, std::function<void()> hook, WhilePaused whilePaused) {
    HookId id = _nextId++;
    _hooks[static_cast<int>(phase)].push_back(
        {id, std::make_unique<std::function<void()>>(std::move(hook)), false, whilePaused});
    return id;
}

void FrameLoop::RemoveHook(HookId id) {
    for (auto& list : _hooks)
        for (auto& hook : list)
            if (hook.id == id) hook.removed = true;  // erased after its phase: it may be running
}

void FrameLoop::RunFrame(float unscaledSeconds) {
    // The clock takes the pause flag once, here; a pause set later in the frame stops the
    // remaining game hooks but leaves this frame's delta time unchanged.
    _clock.BeginFrame(unscaledSeconds, _paused);
    _inFrame = true;
    for (size_t phase = 0; phase < _hooks.size(); ++phase) {
        auto& list = _hooks[phase];
        // By index: a hook may add hooks; those run from the next frame.
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            if (list[i].removed) continue;
            if (_paused && IsGamePhase(phase) && list[i].whilePaused == WhilePaused::Stops) continue;
            std::function<void()>* run = list[i].run.get();
            (*run)();
        }
        list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return h.removed; }), list.end());
    }
    _inFrame = false;
}

bool FrameLoop::IsGamePhase(size_t phase) {
    return phase >= static_cast<size_t>(FramePhase::Update) && phase <= static_cast<size_t>(FramePhase::Tweens);
}

void FrameLoop::RequestQuit(int exitCode) {
    // The first request wins, so a later one cannot replace the exit code.
    if (!_exitCode) _exitCode = exitCode;
}

}  // namespace Engine
