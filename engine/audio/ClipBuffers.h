#pragma once
#include <map>
#include <memory>

namespace Engine {

class AudioClip;

// The device's copy of each clip, uploaded on first use and freed once the clip itself
// is gone (a source that plays a clip holds it). Needs the device's context current.
class ClipBuffers {
public:
    ClipBuffers() = default;
    ~ClipBuffers();
    ClipBuffers(const ClipBuffers&) = delete;
    ClipBuffers& operator=(const ClipBuffers&) = delete;

    // 0 when the device refuses the clip.
    unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);

private:
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    void FreeForgotten();

    std::map<const AudioClip*, Entry> _buffers;
};

}  // namespace Engine
