#include "engine/video/VideoSettings.h"

#include "engine/runtime/Runtime.h"

namespace Engine {

const VideoSettings& VideoSettings::Current() {
    static const VideoSettings defaults;
    if (!Runtime::Exists()) return defaults;
    const VideoSettings* attached = Runtime::Current().Find<VideoSettings>();
    return attached ? *attached : defaults;
}

}  // namespace Engine
