#pragma once
#include "engine/routines/Routine.h"

#include <functional>

namespace Scripts::Infrastructure::Services::CoroutineRunner::CoroutineUtility {

// Reports the elapsed scaled time once per frame: 0 in the first step, the accumulated
// time in each later frame while it is below `duration`, and exactly `duration` last.
// With `duration` <= 0 it reports `duration` once and finishes in its first step.
Engine::Routine DoEachFrame(float duration, std::function<void(float)> elapsedTimeChanged);

// Reports a value moving linearly from `sourceValue` to `targetValue` over `duration`
// seconds of scaled time, once per frame; the last report is `targetValue`. A
// `duration` <= 0 reports `targetValue` once.
Engine::Routine ChangeEachFrame(float duration, float sourceValue, float targetValue,
                                std::function<void(float)> valueChanged);

}  // namespace Scripts::Infrastructure::Services::CoroutineRunner::CoroutineUtility
