#include "game/Quenby/ToolKit/ProcessState.h"

#include "game/Quenby/ToolKit/Common/ThreadSafeApplication.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"

namespace Quenby::ToolKit {

void ResetProcessState() {
    ThreadSafeApplication::isPlaying = true;
    // The loader refers to the resources of an engine that is ending.
    ProjectSettings::Forget();
}

}  // namespace Quenby::ToolKit
