#pragma once
#include "engine/video/VideoPlayer.h"

namespace Scripts::Extensions::VideoPlayerExtensions {

// The shown frame's index over the frame count: 0 at the first frame, near 1 at the last.
inline float GetProgress(const Engine::VideoPlayer& player) {
    return static_cast<float>(player.Frame()) / static_cast<float>(player.FrameCount());
}

}  // namespace Scripts::Extensions::VideoPlayerExtensions
