/*
 * Loads a packed clip on first request and returns the kept one afterwards.
 */
#include "game/Scripts/Game/Videos/OfflineVideoData.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"

namespace Scripts::Game::Videos {

const std::shared_ptr<Engine::VideoClip>& OfflineVideoData::VideoClip() const {
    if (!_videoClip) {
        _videoClip = Engine::Runtime::Current().GetResources().Load<Engine::VideoClip>(_resourcePath);
        // The member stays null on this path, so a later call tries the load again.
        if (!_videoClip) throw Engine::NullReferenceError(_resourcePath + " not found");
    }
    return _videoClip;
}

}  // namespace Scripts::Game::Videos
