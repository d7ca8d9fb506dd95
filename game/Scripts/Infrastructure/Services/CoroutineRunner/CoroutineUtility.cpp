/*
 * Steps time-based changes frame by frame: DoEachFrame reports elapsed time, and ChangeEachFrame
 * builds on it to report an interpolated value.
 */
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineUtility.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Scripts::Infrastructure::Services::CoroutineRunner::CoroutineUtility {

Engine::Routine DoEachFrame(float duration, std::function<void(float)> elapsedTimeChanged) {
    float elapsed = 0;
    while (elapsed < duration) {
        if (elapsedTimeChanged) elapsedTimeChanged(elapsed);
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    // The loop can overshoot, so the end is reported separately: with 0.4 s frames and a duration
    // of 1 the reports are 0, 0.4, 0.8 and 1.
    if (elapsedTimeChanged) elapsedTimeChanged(duration);
}

Engine::Routine ChangeEachFrame(float duration, float sourceValue, float targetValue,
                                std::function<void(float)> valueChanged) {
    Engine::Routine change = DoEachFrame(duration, [=](float elapsed) {
        // A zero duration would divide 0 by 0: such a change is complete at once.
        const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // From 10 to 20 over 2 s, an elapsed time of 0.5 gives t = 0.25 and reports 12.5.
        if (valueChanged) valueChanged(sourceValue + t * (targetValue - sourceValue));
    });
    co_await change;
}

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner::CoroutineUtility
