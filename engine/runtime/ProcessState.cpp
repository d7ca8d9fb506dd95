/*
 * Resets the process-wide state of Reachability first, then of Random.
 */
#include "engine/runtime/ProcessState.h"

#include "engine/core/Random.h"
#include "engine/net/Reachability.h"

namespace Engine {

void ResetProcessState() {
    Reachability::Reset();
    Random::Reset();
}

}  // namespace Engine
