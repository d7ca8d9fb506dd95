#include "engine/video/VideoFramePool.h"

#include "engine/core/FfmpegCompat.h"

#include <atomic>
#include <new>

namespace Engine {

VideoFramePool::Slot::Slot() : picture(av_frame_alloc()) {
    if (!picture) throw std::bad_alloc();
}

VideoFramePool::Slot::~Slot() { av_frame_free(&picture); }

std::shared_ptr<VideoFramePool::Slot> VideoFramePool::Take() {
    for (const std::shared_ptr<Slot>& slot : _slots) {
        if (slot.use_count() != 1) continue;
        // The last holder let go on another thread: see its last reads of the planes
        // before the planes are written again.
        std::atomic_thread_fence(std::memory_order_acquire);
        slot->frame.reset();
        return slot;
    }
    try {
        return _slots.emplace_back(std::make_shared<Slot>());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void VideoFramePool::ReleaseUnused() {
    for (const std::shared_ptr<Slot>& slot : _slots) {
        if (slot.use_count() != 1 || slot->ownPlanes || !slot->frame) continue;
        std::atomic_thread_fence(std::memory_order_acquire);  // as in Take
        slot->frame.reset();
        av_frame_unref(slot->picture);
    }
}

std::shared_ptr<const VideoFrame> VideoFramePool::Share(std::shared_ptr<Slot> slot) {
    const VideoFrame* frame = &*slot->frame;
    return std::shared_ptr<const VideoFrame>(std::move(slot), frame);
}

}  // namespace Engine
