#include "game/Quenby/ToolKit/ProcessState.h"

#include "game/Quenby/ToolKit/Common/ThreadSafeApplication.h"

namespace Quenby::ToolKit {

void ResetProcessState() { ThreadSafeApplication::isPlaying = true; }

}  // namespace Quenby::ToolKit
