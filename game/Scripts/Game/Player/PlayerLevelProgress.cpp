/*
 * Runs a routine that compares the figure's depth with the start and target on each frame, reports
 * the fraction at intervals, and ends after a last report of exactly 1 followed by Finished.
 */
#include "game/Scripts/Game/Player/PlayerLevelProgress.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Scripts::Game::Player {

void PlayerLevelProgress::Setup(float targetZ) {
    _sourceZ = GetTransform().Position().z;
    _targetZ = targetZ;
    StartRoutine(CheckProgress());
}

Engine::Routine PlayerLevelProgress::CheckProgress() {
    co_await Engine::NextFrame{};
    const Engine::Clock& clock = Object().GetWorld().Owner().GetClock();
    while (true) {
        // The sign cancels out, so either direction works: from 10 to 60, depth 35 gives 0.5; from
        // 0 to -20, depth -5 gives 0.25.
        const float p = (GetTransform().Position().z - _sourceZ) / (_targetZ - _sourceZ);
        _timer -= clock.DeltaTime();
        if (_timer < 0) {
            ProgressChanged(p);
            // The overshoot is dropped, not carried over: with frames of 0.04 s the timer goes
            // 0.06, 0.02, -0.02, so reports come every 0.12 s.
            _timer = ProgressChangedInvokePeriod;
        }
        if (p > 1) {
            ProgressChanged(1.0f);
            Finished();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Scripts::Game::Player
