/*
 * Counts and logs each vibration; Of hands out one instance per runtime, so its callers share one
 * count.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

Vibration& Vibration::Of(Runtime& runtime) {
    if (auto* vibration = runtime.Find<Vibration>()) return *vibration;
    return runtime.Attach(std::make_unique<Vibration>());
}

void Vibration::Vibrate() {
    ++_count;
    Log::Info("vibrate");
}

}  // namespace Engine
