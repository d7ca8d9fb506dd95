#include "engine/runtime/ProcessState.h"

#include "engine/net/Reachability.h"

namespace Engine {

void ResetProcessState() { Reachability::Reset(); }

}  // namespace Engine
