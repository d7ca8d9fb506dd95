/*
 * Sets the engine's global time scale at once for a stop or a return, and frame by frame for a
 * glide. The two meet in a shared flag: while it is set, the glide holds its place and leaves the
 * zero scale alone, then goes on after the return.
 */
#include "game/Scripts/Infrastructure/Services/Times/TimeService.h"

#include "engine/runtime/Runtime.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

#include <algorithm>

namespace Scripts::Infrastructure::Services::Times {

TimeService::TimeService() : _coroutineRunner(DiContainer::Get<CoroutineRunner::ICoroutineRunnerService>()) {}

void TimeService::StopTime() {
    _state->isTimeStopped = true;
    _previousTimeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0);
}

void TimeService::ReturnTime() {
    _state->isTimeStopped = false;
    Engine::Time::SetTimeScale(_previousTimeScale);
}

void TimeService::SetTimeScale(float newTimeScale) {
    if (_coroutine) _coroutineRunner->StopCoroutine(_coroutine);
    _coroutine = _coroutineRunner->StartCoroutine(Glide(_state, newTimeScale));
}

void TimeService::ResetTimeScale() { SetTimeScale(1); }

Engine::Routine TimeService::Glide(std::shared_ptr<const State> state, float newTimeScale) {
    const float start = Engine::Time::TimeScale();
    float elapsed = 0;
    while (true) {
        if (!state->isTimeStopped) {
            // The same as elapsed / Duration: gliding from 1 to 0, 0.125 s gives t = 0.5 and a
            // scale of 0.5.
            const float t = std::clamp(elapsed * 4, 0.0f, 1.0f);
            Engine::Time::SetTimeScale(start + t * (newTimeScale - start));
        }
        co_await Engine::NextFrame{};
        elapsed += state->isTimeStopped ? 0.0f : Engine::Time::UnscaledDeltaTime();
        if (elapsed >= Duration) break;
    }
    // The loop leaves before it writes t = 1, so the exact target is set here.
    Engine::Time::SetTimeScale(newTimeScale);
}

}  // namespace Scripts::Infrastructure::Services::Times
