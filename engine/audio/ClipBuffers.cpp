/*
 * Caches one OpenAL buffer per clip, keyed by the clip's address and guarded by a weak reference.
 * A lookup that misses first sweeps out buffers of clips that are gone, then uploads. A gone
 * clip's buffer therefore stays until the next upload or the end of the cache.
 */
#include "engine/audio/ClipBuffers.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>

namespace Engine {

ClipBuffers::~ClipBuffers() {
    for (auto& [key, entry] : _buffers) alDeleteBuffers(1, &entry.buffer);
}

void ClipBuffers::FreeForgotten() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned ClipBuffers::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = _buffers.find(clip.get()); it != _buffers.end()) {
        // An address alone proves nothing, as a new clip may reuse a dead one's memory; only a
        // live entry counts.
        if (!it->second.clip.expired()) return it->second.buffer;
    }
    FreeForgotten();  // also an entry left by a clip that lived at the same address
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("the sound device refused the clip {}", clip->Name());
        return 0;
    }
    // OpenAL has copied the samples, and the weak reference lets the clip die. Refused clips
    // aren't stored, so they are tried again.
    _buffers[clip.get()] = {clip, buffer};
    return buffer;
}

}  // namespace Engine
