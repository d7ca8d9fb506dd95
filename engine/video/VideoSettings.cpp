/*
 * Finds the settings attached to a runtime, falling back on one shared set of defaults.
 */
#include "engine/video/VideoSettings.h"

#include "engine/runtime/Runtime.h"

namespace Engine {

const VideoSettings& VideoSettings::Of(const Runtime& runtime) {
    static const VideoSettings defaults;
    const VideoSettings* attached = runtime.Find<VideoSettings>();
    return attached ? *attached : defaults;
}

}  // namespace Engine
