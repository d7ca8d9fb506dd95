#pragma once
#include "engine/video/VideoFrame.h"

#include <memory>

namespace Engine {

// What a renderer reads from a video player. Read it in the render phase: the shown
// frame changes only in the player's Update. A renderer that keeps the pointer of the
// frame it uploaded last knows a new frame by a different pointer.
class IVideoFrameSource {
public:
    virtual ~IVideoFrameSource() = default;
    // The picture on screen now; null while no frame is shown.
    virtual std::shared_ptr<const VideoFrame> ShownFrame() const = 0;
};

}  // namespace Engine
