#pragma once
#include "engine/video/VideoFrame.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

struct AVFrame;

namespace Engine {

// Decoded pictures and their shared holders, reused: a slot goes back into use once no
// handed-out frame refers to it any more, so steady playback allocates nothing per frame.
// The pool belongs to one decoder's worker thread; the frames it hands out may be held
// and dropped on any thread.
class VideoFramePool {
public:
    struct Slot {
        Slot();
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        AVFrame* picture;                 // owned; keeps the planes' memory
        std::optional<VideoFrame> frame;  // describes `picture` once filled
        // The planes are this slot's own (converted into), kept for the next picture of the
        // same size; otherwise they are the decoder's, given back once no frame uses them.
        bool ownPlanes = false;
    };

    // A slot that no handed-out frame uses, its picture as it was last filled (a caller
    // either unreferences it or writes into its buffers). Null when out of memory.
    std::shared_ptr<Slot> Take();
    // The filled slot's frame; the slot returns to use when the last copy is dropped.
    static std::shared_ptr<const VideoFrame> Share(std::shared_ptr<Slot> slot);
    // Gives the decoder back the pictures of the slots no handed-out frame uses, so that it
    // decodes into them again rather than into new ones: called before each decoding step.
    void ReleaseUnused();

    // Slots made so far: how many frames were ever held at once, plus the one being filled.
    std::size_t Size() const { return _slots.size(); }

private:
    std::vector<std::shared_ptr<Slot>> _slots;
};

}  // namespace Engine
